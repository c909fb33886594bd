#pragma once
#include <QAnyStringView>

// Which changes the HTML preview shows at once. The preview rebuilds its page
// after every change the registry tells of, except a change of a setting
// that this rule names: settings of the picture pages, the batch tools, the
// watermark, the movie and the site's folders, which the index page the
// preview shows does not use (they reach it at the next rebuild), and the
// preview window's own place. A reload always rebuilds.
namespace PreviewRule {

bool RebuildsAtOnce(QAnyStringView setting);

} // namespace PreviewRule
