#include "ui/preview/PreviewWebView.h"

#include "framework/files/FolderItem.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <functional>
#include <unistd.h>

#if defined(VIGNORA_SANITIZE)
// The engine's own code (built without the sanitizer) frees some of its
// objects through a pointer of another type when a page is destroyed; in a
// program that links the engine the check would end every run there.
extern "C" const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

// A page handed over as text travels as a data: URL, which the engine takes
// only up to 2 MB once escaped; a longer page is read from a file of this
// run's private folder instead.
constexpr qsizetype kLongestInlinePage = 512 * 1024;

bool EngineWanted() {
    return qEnvironmentVariable("VIGNORA_PREVIEW_ENGINE") != QLatin1String("text");
}

// The engine draws in a helper process; without it no page would ever show.
bool EngineInstalled() {
    const QString named = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable();
    return QFileInfo(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                     QStringLiteral("/QtWebEngineProcess"))
        .isExecutable();
}

// The engine's sandbox refuses to start for root (and the tests run as
// root); for anyone else it stays on.
void PrepareEngine() {
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// One profile for every preview of the run: kept in memory only, so that
// nothing of a page outlives the run, and never fetching anything of its
// own accord. The engine's default one is off the record, and the engine
// ends it after every page, however late a page is destroyed.
QWebEngineProfile *PreviewProfile() {
    static QWebEngineProfile *profile = [] {
        QWebEngineProfile *p = QWebEngineProfile::defaultProfile();
        p->setHttpCacheType(QWebEngineProfile::NoCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setSpellCheckEnabled(false);
        QWebEngineSettings *s = p->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
        s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
        s->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
        // The faces and sizes a browser starts with on this desktop, not the
        // program's own, so that a page without fonts of its own, and a
        // face the machine lacks, read as visitors will see them.
        s->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Times New Roman"));
        s->setFontFamily(QWebEngineSettings::SerifFont, QStringLiteral("Times New Roman"));
        s->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("Arial"));
        s->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Monospace"));
        s->setFontSize(QWebEngineSettings::DefaultFontSize, 16);
        s->setFontSize(QWebEngineSettings::DefaultFixedFontSize, 13);
        s->setFontSize(QWebEngineSettings::MinimumFontSize, 0);
        return p;
    }();
    return profile;
}

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

// Refuses every request but the page the view itself loads and the files
// inside the readable folders, whatever the page names (links, pictures,
// backgrounds, scripts, style sheets, frames).
class PreviewRequestGate : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void SetFolders(const QStringList &folders) {
        QStringList roots;
        for (const QString &folder : folders) {
            // Links resolved, so that a link inside a folder leads nowhere
            // outside it.
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            if (!canonical.isEmpty())
                roots << WithSlash(canonical);
        }
        QMutexLocker lock(&mutex_);
        roots_ = roots;
    }
    // The page the view loads next: a file, or (an empty URL) the text
    // handed over, which the engine names by a data: URL of its own.
    void ExpectPage(const QUrl &page) {
        QMutexLocker lock(&mutex_);
        page_ = page;
    }
    QStringList Refused() const {
        QMutexLocker lock(&mutex_);
        return refused_;
    }
    QStringList Read() const {
        QMutexLocker lock(&mutex_);
        return read_;
    }
    // The file a page's address reads, when it lies in a readable folder.
    QString ReadableFile(const QUrl &url) const {
        const QString path = PreviewWebView::LocalPath(url);
        if (path.isEmpty())
            return {};
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            return {};
        QMutexLocker lock(&mutex_);
        for (const QString &root : roots_)
            if (canonical.startsWith(root))
                return canonical;
        return {};
    }

    // The file a picture of the fallback's page reads, noted as the
    // engine's are; "" when it may not be read.
    QString Pass(const QUrl &url) {
        const QString file = ReadableFile(url);
        QMutexLocker lock(&mutex_);
        if (!file.isEmpty())
            read_ << file;
        else if (PreviewWebView::LocalPath(url).isEmpty())
            refused_ << url.toString();
        return file;
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl url = info.requestUrl();
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
            QMutexLocker lock(&mutex_);
            if (page_.isEmpty() ? url.scheme() == QLatin1String("data") : url == page_)
                return;
        }
        const QString file = ReadableFile(url);
        if (!file.isEmpty()) {
            {
                QMutexLocker lock(&mutex_);
                read_ << file;
            }
            // The preview's volume addresses name the file by its path.
            const QUrl plain = QUrl::fromLocalFile(file);
            if (plain != url)
                info.redirect(plain);
            return;
        }
        info.block(true);
        if (PreviewWebView::LocalPath(url).isEmpty()) {
            QMutexLocker lock(&mutex_);
            refused_ << url.toString();
        }
    }

  private:
    mutable QMutex mutex_;
    QStringList roots_;
    QUrl page_;
    QStringList refused_;
    QStringList read_;
};

// The page follows no link, opens no window and loads nothing but what the
// view hands it.
class PreviewWebPage : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;
    // As the gate's: the one navigation the view starts itself.
    void Expect(const QUrl &url) {
        expected_ = url;
        expecting_ = true;
    }

  protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || !expecting_ ||
            (expected_.isEmpty() ? url.scheme() != QLatin1String("data") : url != expected_)) {
            refused << url.toString();
            return false;
        }
        expecting_ = false;
        return true;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {} // no script runs: nothing to say

  public:
    QStringList refused; // the navigations it refused

  private:
    QUrl expected_;
    bool expecting_ = false;
};

namespace {

// Tab and Shift+Tab leave the page for the window's next control instead of
// walking the page's links: the preview is a picture of the page, and the
// keyboard's road through the window must not end inside it. Arrows and the
// page keys still scroll it.
class TabLeavesThePage : public QObject {
  public:
    TabLeavesThePage(QWidget *view, std::function<void(bool next)> leave)
        : QObject(view), leave_(std::move(leave)) {
        Watch(view);
    }
    void Watch(QObject *o) {
        o->installEventFilter(this);
        for (QObject *child : o->children())
            if (child->isWidgetType())
                Watch(child);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The engine makes the widget it draws and takes keys in later.
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                Watch(child);
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                leave_(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(bool)> leave_;
};

// The fallback's pictures come through the same gate as the engine's.
class FallbackBrowser : public QTextBrowser {
  public:
    explicit FallbackBrowser(PreviewRequestGate *gate) : gate_(gate) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setReadOnly(true);
    }
    // An answer of nothing would let the document read the file itself: a
    // refusal is an empty answer instead.
    QVariant loadResource(int type, const QUrl &name) override {
        if (type != QTextDocument::ImageResource)
            return QVariant(QByteArray());
        const QString file = gate_->Pass(name);
        if (file.isEmpty())
            return QVariant(QImage());
        QImageReader reader(file);
        reader.setAutoTransform(true);
        return QVariant(reader.read());
    }

  private:
    PreviewRequestGate *gate_;
};

} // namespace

PreviewWebView::PreviewWebView(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    stack_ = new QStackedWidget;
    gate_ = new PreviewRequestGate(stack_);
    SetWidget(stack_);
    if (EngineWanted() && EngineInstalled())
        MakeEngineView();
    else
        FallBack();
}

PreviewWebView::~PreviewWebView() {
    // The page goes before its view and the gate it asks. When the program
    // ends, the widgets are left to the end of the process, the page with
    // them.
    if (engine_ && enginePage_ && QCoreApplication::instance() &&
        !QCoreApplication::closingDown()) {
        engine_->setPage(nullptr);
        delete enginePage_;
        enginePage_ = nullptr;
    }
}

void PreviewWebView::MakeEngineView() {
    PrepareEngine();
    engine_ = new QWebEngineView;
    engine_->setContextMenuPolicy(Qt::NoContextMenu);
    new TabLeavesThePage(engine_, [this](bool next) { LeaveByTab(next); });
    enginePage_ = new PreviewWebPage(PreviewProfile(), engine_);
    enginePage_->setUrlRequestInterceptor(gate_);
    enginePage_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    enginePage_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    engine_->setPage(enginePage_);
    QObject::connect(enginePage_, &QWebEnginePage::loadFinished, stack_,
                     [this](bool ok) { Loaded(ok); });
    QObject::connect(enginePage_, &QWebEnginePage::renderProcessTerminated, stack_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         if (status != QWebEnginePage::NormalTerminationStatus)
                             FallBack();
                     });
    stack_->addWidget(engine_);
    stack_->setCurrentWidget(engine_);
}

void PreviewWebView::FallBack() {
    if (text_)
        return;
    text_ = new FallbackBrowser(gate_);
    new TabLeavesThePage(text_, [this](bool next) { LeaveByTab(next); });
    // A page without fonts of its own reads as in a web browser: a serif
    // face at 16 pixels.
    QFont face(QStringLiteral("serif"));
    face.setStyleHint(QFont::Serif);
    face.setPixelSize(16);
    text_->document()->setDefaultFont(face);
    stack_->addWidget(text_);
    stack_->setCurrentWidget(text_);
    if (engine_) {
        // Deleted later: this may run inside one of the engine's signals.
        stack_->removeWidget(engine_);
        engine_->setPage(nullptr);
        enginePage_->deleteLater();
        engine_->deleteLater();
        engine_ = nullptr;
        enginePage_ = nullptr;
    }
    if (!page_.isEmpty())
        ShowInFallback();
}

void PreviewWebView::LeaveByTab(bool next) {
    // The window's next control that Tab may reach, the view's own inner
    // widgets passed over; the view keeps the focus when it is the only one.
    auto inside = [this](QWidget *w) { return w == stack_ || stack_->isAncestorOf(w); };
    QWidget *w = stack_;
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == stack_)
            return;
        if (inside(w) || w->window() != stack_->window() || w->focusProxy())
            continue;
        // A pane its bar has closed (the source, at first) shows nothing to
        // type in or read.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->size().isEmpty()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void PreviewWebView::SetReadableFolders(const QStringList &folders) {
    gate_->SetFolders(folders);
}

QString PreviewWebView::LocalPath(const QUrl &url) {
    if (url.scheme() != QLatin1String("file"))
        return url.scheme().isEmpty() && QDir::isAbsolutePath(url.path()) ? url.path() : QString();
    static const QString volumes = QStringLiteral("/volumes/");
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 &&
        url.path().startsWith(volumes))
        return url.path().mid(volumes.size() - 1);
    // file://elsewhere/ is a share on another machine.
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    return url.path();
}

void PreviewWebView::LoadHTMLString(const QString &data, const QString &mimeType, const QString &,
                                    const QString &baseURL) {
    page_ = data;
    mime_ = mimeType;
    base_ = baseURL;
    loading_ = data;
    ++generation_;
    if (!engine_) {
        ShowInFallback();
        return;
    }
    const bool plain = mimeType.compare(QStringLiteral("text/plain"), Qt::CaseInsensitive) == 0;
    QUrl base(baseURL);
    if (base.isRelative())
        base = QUrl::fromLocalFile(baseURL.isEmpty() ? QStringLiteral("/") : WithSlash(baseURL));
    const QByteArray bytes = data.toUtf8();
    if (bytes.size() <= kLongestInlinePage) {
        gate_->ExpectPage(QUrl());
        enginePage_->Expect(QUrl());
        enginePage_->setContent(bytes,
                                plain ? QStringLiteral("text/plain;charset=UTF-8")
                                      : QStringLiteral("text/html;charset=UTF-8"),
                                base);
        return;
    }
    // The byte order mark tells the engine the text is UTF-8, whatever the
    // page's own META says (a page handed over as text is Unicode).
    const QString path =
        SpecialFolder::Temporary()
            ->Child(plain ? QStringLiteral("preview.txt") : QStringLiteral("preview.html"))
            ->AbsolutePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("\xEF\xBB\xBF", 3) != 3 ||
        file.write(bytes) != bytes.size() || !file.commit())
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    gate_->ExpectPage(url);
    enginePage_->Expect(url);
    enginePage_->load(url);
}

void PreviewWebView::Loaded(bool ok) {
    // A load cut short by a newer one has nothing to show.
    const int generation = generation_;
    if (!ok || !enginePage_)
        return;
    enginePage_->toPlainText(
        [this, generation, guard = QPointer<QStackedWidget>(stack_)](const QString &text) {
            if (!guard || generation != generation_)
                return;
            plain_ = text;
            shown_ = loading_;
            ++pagesShown_;
        });
}

void PreviewWebView::ShowInFallback() {
    if (mime_.compare(QStringLiteral("text/plain"), Qt::CaseInsensitive) == 0)
        text_->setPlainText(page_);
    else
        text_->setHtml(page_);
    plain_ = text_->toPlainText();
    shown_ = page_;
    ++pagesShown_;
}

QImage PreviewWebView::Grab() const {
    return stack_->grab().toImage();
}

QStringList PreviewWebView::RefusedRequests() const {
    return gate_->Refused();
}

qint64 PreviewWebView::EngineProcess() const {
    return enginePage_ ? enginePage_->renderProcessPid() : 0;
}

QStringList PreviewWebView::RefusedNavigations() const {
    return enginePage_ ? enginePage_->refused : QStringList();
}

QStringList PreviewWebView::FilesRead() const {
    return gate_->Read();
}

void PreviewWebView::SelectAll() {
    if (engine_) {
        // The engine selects in the page that has the focus.
        engine_->setFocus();
        enginePage_->triggerAction(QWebEnginePage::SelectAll);
    } else
        text_->selectAll();
}

void PreviewWebView::Copy() {
    if (engine_)
        enginePage_->triggerAction(QWebEnginePage::Copy);
    else
        text_->copy();
}

bool PreviewWebView::HasSelection() const {
    return engine_ ? enginePage_->hasSelection() : text_->textCursor().hasSelection();
}
