#pragma once
#include <QString>

// Fixed facts that the generated sites quote.
namespace SiteInfo {

// The program's public web page: the target, title and alternative text of
// the made-with badge.
inline QString ProductWebPage() {
    return QStringLiteral("https://vignora.org/");
}

} // namespace SiteInfo

namespace SiteInfo {

// Where a browser finds the movie player that the movie and sound blocks
// embed: the ActiveX control's cab file and the plug-in's download page.
inline QString PlayerControlCab() {
    return QStringLiteral("https://www.apple.com/qtactivex/qtplugin.cab");
}
inline QString PlayerPluginPage() {
    return QStringLiteral("https://www.apple.com/quicktime/download/");
}

} // namespace SiteInfo
