#include "framework/ui/ShowURL.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
URLOpener &Opener() {
    static URLOpener opener;
    return opener;
}
} // namespace

void ShowURL(const QString &address) {
    if (Opener()) {
        Opener()(address);
        return;
    }
    // Only addresses the browser or the mail program take: a file or a
    // program named by a crafted address is never started this way.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("mailto")))
        QDesktopServices::openUrl(url);
}

void SetURLOpener(URLOpener opener) {
    Opener() = std::move(opener);
}
