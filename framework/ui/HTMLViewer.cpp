#include "framework/ui/HTMLViewer.h"

#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

namespace {

// The character references that attribute values carry (&amp; and the like,
// and numeric ones).
QString DecodeReferences(const QString &text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>") +
                QString(text).replace(QLatin1Char('<'), QStringLiteral("&lt;")) +
                QStringLiteral("</p>"));
    return doc.toPlainText();
}

// The picture in the file, decoded at the size the page gives it when that
// is smaller; a null picture when there is none to read. Read as every
// picture of the program is, upright. Pure pixel work: it runs on the pixel
// pool.
QImage ReadPicture(const QString &path, QSize asked) {
    const QSize full = PictureFileSize(path);
    if (!full.isValid())
        return QImage();
    const bool smaller = asked.width() > 0 && asked.height() > 0 &&
                         (asked.width() < full.width() || asked.height() < full.height());
    const Ref<Picture> picture =
        smaller ? OpenPictureScaled(path, asked.width(), asked.height()) : OpenPicture(path);
    return picture ? picture->Composited() : QImage();
}

} // namespace

class HTMLBrowser : public QTextBrowser {
  public:
    explicit HTMLBrowser(HTMLViewer *owner) : owner_(owner) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setReadOnly(true);
    }

    QVariant loadResource(int type, const QUrl &name) override {
        if (type != QTextDocument::ImageResource)
            return QVariant(); // no style sheets or frames from anywhere
        const QString path = owner_->LocalPath(name);
        if (path.isEmpty())
            return QVariant();
        const QImage image = ReadPicture(path, owner_->asked_.value(name));
        if (image.isNull())
            return QVariant();
        owner_->loaded_.insert(name, image.size());
        return image;
    }

  private:
    HTMLViewer *owner_;
};

HTMLViewer::HTMLViewer(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    SetWidget(new HTMLBrowser(this));
}

QString HTMLViewer::LocalPath(const QUrl &url) const {
    // The preview addresses files as file://localhost/volumes/ and the
    // absolute path: the volume-first form of its pages.
    static const QString volumes = QStringLiteral("/volumes/");
    if (url.scheme() == QLatin1String("file") &&
        url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 &&
        url.path().startsWith(volumes))
        return url.path().mid(volumes.size() - 1);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!url.scheme().isEmpty())
        return QString(); // http, https, data...: nothing from outside
    const QString p = url.path();
    if (QDir::isAbsolutePath(p))
        return p;
    if (base_.isEmpty())
        return QString();
    return QDir(base_).filePath(p);
}

QTextBrowser *HTMLViewer::browser() const {
    return static_cast<QTextBrowser *>(Widget());
}

void HTMLViewer::LoadPage(const QString &html, const QString &baseFolder) {
    base_ = baseFolder;
    asked_.clear();
    loaded_.clear();
    // The pictures the page names, with the sizes it gives them, so that
    // each is decoded small; backgrounds (of the body and of table cells)
    // are read whole.
    static const QRegularExpression tags(QStringLiteral("<[a-z][^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attr(
        QStringLiteral(
            "\\b(src|width|height|background)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList pictures;
    for (auto m = tags.globalMatch(html); m.hasNext();) {
        const QString tag = m.next().captured(0);
        const bool image = tag.startsWith(QLatin1String("<img"), Qt::CaseInsensitive) &&
                           (tag.size() == 4 || !tag.at(4).isLetterOrNumber());
        QString src;
        int w = 0, h = 0;
        for (auto a = attr.globalMatch(tag); a.hasNext();) {
            const auto am = a.next();
            // The value as the browser reads it: its references decoded.
            const QString value =
                DecodeReferences(am.captured(2) + am.captured(3) + am.captured(4));
            const QString key = am.captured(1).toLower();
            if (key == QLatin1String("background") && !value.isEmpty())
                pictures.append(value);
            else if (!image)
                continue;
            else if (key == QLatin1String("src"))
                src = value;
            else if (key == QLatin1String("width"))
                w = value.toInt();
            else if (key == QLatin1String("height"))
                h = value.toInt();
        }
        if (src.isEmpty())
            continue;
        pictures.append(src);
        if (w > 0 && h > 0)
            asked_.insert(QUrl(src), QSize(w, h));
    }
    // Read before the page is set, on the pixel pool, the pictures of a
    // gallery page being many: the document then finds each in its store.
    pictures.removeDuplicates();
    QTextDocument *document = browser()->document();
    document->clear();
    OrderedPixelWork<QImage> reads(pictures.size(), [&](std::size_t k) {
        const QUrl url(pictures.at(int(k)));
        const QString path = LocalPath(url);
        const QSize asked = asked_.value(url);
        return std::function<QImage()>(
            [path, asked] { return path.isEmpty() ? QImage() : ReadPicture(path, asked); });
    });
    for (const QString &src : std::as_const(pictures)) {
        const QImage image = reads.Next();
        if (image.isNull())
            continue;
        const QUrl url(src);
        document->addResource(QTextDocument::ImageResource, url, image);
        loaded_.insert(url, image.size());
    }
    // A page without fonts of its own reads as in a web browser, whatever
    // the control's own font: a serif face at 16 pixels.
    QFont face(QStringLiteral("serif"));
    face.setStyleHint(QFont::Serif);
    face.setPixelSize(16);
    document->setDefaultFont(face);
    browser()->setHtml(html);
    page_ = html;
}

void HTMLViewer::LoadHTMLString(const QString &data, const QString &mimeType, const QString &,
                                const QString &baseURL) {
    QString base = baseURL;
    const QUrl url(baseURL);
    if (url.isLocalFile())
        base = url.toLocalFile();
    if (mimeType.compare(QStringLiteral("text/plain"), Qt::CaseInsensitive) == 0) {
        page_ = data;
        base_ = base;
        browser()->setPlainText(data);
        return;
    }
    LoadPage(data, base);
}

QString HTMLViewer::PlainText() const {
    return browser()->toPlainText();
}

QSize HTMLViewer::LoadedPictureSize(const QString &src) const {
    return loaded_.value(QUrl(DecodeReferences(src)));
}

void HTMLViewer::SelectAll() {
    browser()->selectAll();
}

void HTMLViewer::Copy() {
    browser()->copy();
}

bool HTMLViewer::HasSelection() const {
    return browser()->textCursor().hasSelection();
}
