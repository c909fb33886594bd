#pragma once
#include "framework/ui/Control.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QUrl>

class QTextBrowser;

// Shows an HTML page given as text. Nothing runs and nothing comes from
// outside: no scripts, no network; pictures are read only from local files
// (absolute paths, file: URLs, or paths relative to the base folder) and
// decoded at the size the page gives them, so a page of large pictures
// does not hold them at full size. Links do not navigate.
class HTMLViewer : public Control {
  public:
    HTMLViewer(Window *window, const QString &name, int index = -1);

    // baseFolder: the absolute path that relative picture paths start from;
    // empty for none (relative pictures then show nothing).
    void LoadPage(const QString &html, const QString &baseFolder = {});
    // The kit's form: text, MIME type ("text/html", or "text/plain" to show
    // the text as it is), encoding (unused: the text is already Unicode) and
    // base URL (a file: URL or a folder path).
    void LoadHTMLString(const QString &data, const QString &mimeType, const QString &encoding,
                        const QString &baseURL);

    QString PageText() const { return page_; }
    // The page's text as shown, without markup.
    QString PlainText() const;
    // The size a picture of the page was decoded at; invalid when it was not
    // loaded.
    QSize LoadedPictureSize(const QString &src) const;

    void SelectAll();
    void Copy();
    bool HasSelection() const;

    // The file a picture address of the page reads ("" for none): file: URLs
    // (file://localhost/volumes/ followed by the path too), absolute paths,
    // and paths relative to the base folder.
    QString LocalPath(const QUrl &url) const;

  private:
    friend class HTMLBrowser;
    QTextBrowser *browser() const;
    QString page_;
    QString base_;
    // By address, as the document asks for it: "my%20beach.png" and
    // "my beach.png" are one address.
    QHash<QUrl, QSize> asked_;  // picture -> size the page gives it
    QHash<QUrl, QSize> loaded_; // picture -> size decoded
};
