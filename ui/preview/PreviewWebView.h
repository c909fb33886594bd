#pragma once
#include "framework/ui/Control.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QStackedWidget;
class QTextBrowser;
class QWebEngineView;
class PreviewWebPage;
class PreviewRequestGate;

// The preview's HTML view: the page drawn by the same engine as the browsers
// the gallery is opened in, so that what the user tunes is what visitors
// see. It is locked down: no script runs, no plug-in loads, a click follows
// no link and no window opens, and every request is refused but those for
// files inside the folders it is given (the gallery's folder, the decoration
// libraries, the program's resources). The page's pictures are read from
// disk; the preview's "file://localhost/volumes/<path>" addresses are read as
// the files at <path>.
//
// Where the engine cannot run (its helper process is missing, or it dies),
// the view falls back to drawing the page with Qt's own rich text, pictures
// read from the same folders: a plainer picture, but the program goes on.
// VIGNORA_PREVIEW_ENGINE=text asks for that fallback from the start.
//
// Tab and Shift+Tab in the view go on to the window's other controls, never
// through the page's links.
class PreviewWebView : public Control {
  public:
    PreviewWebView(Window *window, const QString &name, int index = -1);
    ~PreviewWebView() override;

    // The folders whose files the page may read; any other request is
    // refused. Applies to the next page loaded.
    void SetReadableFolders(const QStringList &folders);
    // The kit's form: the page text, its MIME type ("text/html", or
    // "text/plain" to show the text as it is), an encoding (unused: the text
    // is Unicode already) and the base URL that relative addresses start
    // from (empty: none).
    void LoadHTMLString(const QString &data, const QString &mimeType, const QString &encoding,
                        const QString &baseURL);

    // The text last handed to the view.
    QString PageText() const { return page_; }
    // The text of the page whose drawing has ended, and its words as shown
    // (without markup); empty until the first page is drawn.
    QString ShownPageText() const { return shown_; }
    QString PlainText() const { return plain_; }
    // Pages drawn since the view was made.
    int PagesShown() const { return pagesShown_; }
    // The view as it is drawn now.
    QImage Grab() const;
    // Every address outside this machine that the view refused since it was
    // made, and every file it read (by its path, links resolved).
    QStringList RefusedRequests() const;
    QStringList FilesRead() const;
    // The pages the engine was asked to go to and did not (a click on a
    // link, say).
    QStringList RefusedNavigations() const;
    // False once the view has fallen back to Qt's rich text.
    bool UsesEngine() const { return engine_ != nullptr; }
    // The process the engine draws the page in; 0 when there is none.
    qint64 EngineProcess() const;

    void SelectAll();
    void Copy();
    bool HasSelection() const;

    // The file an address of the page names, "" for anything else:
    // file: URLs (the preview's volume form too) and absolute paths.
    static QString LocalPath(const QUrl &url);

  private:
    void MakeEngineView();
    void FallBack();
    void Loaded(bool ok);
    void ShowInFallback();
    void LeaveByTab(bool next);
    int generation_ = 0;

    QStackedWidget *stack_ = nullptr;
    QWebEngineView *engine_ = nullptr;
    PreviewWebPage *enginePage_ = nullptr;
    QTextBrowser *text_ = nullptr;
    PreviewRequestGate *gate_ = nullptr; // owned by the widget
    QString page_, mime_, base_, loading_, shown_, plain_;
    int pagesShown_ = 0;
};
