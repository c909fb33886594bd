#include "framework/ui/HTMLViewer.h"

#include "framework/files/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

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
        const QString src = name.toString();
        const QString path = localPath(name);
        if (path.isEmpty())
            return QVariant();
        QFile file;
        if (!Files::OpenForReading(file, path))
            return QVariant();
        QImageReader reader(&file);
        reader.setAutoTransform(true);
        const QSize asked = owner_->asked_.value(src);
        const QSize full = reader.size();
        if (asked.isValid() && full.isValid() && asked.width() > 0 && asked.height() > 0 &&
            (asked.width() < full.width() || asked.height() < full.height()))
            reader.setScaledSize(asked);
        QImage image = reader.read();
        if (image.isNull())
            return QVariant();
        owner_->loaded_.insert(src, image.size());
        return image;
    }

  private:
    QString localPath(const QUrl &url) const {
        if (url.isLocalFile())
            return url.toLocalFile();
        if (!url.scheme().isEmpty())
            return QString(); // http, https, data...: nothing from outside
        const QString p = url.path();
        if (QDir::isAbsolutePath(p))
            return p;
        if (owner_->base_.isEmpty())
            return QString();
        return QDir(owner_->base_).filePath(p);
    }

    HTMLViewer *owner_;
};

HTMLViewer::HTMLViewer(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    SetWidget(new HTMLBrowser(this));
}

QTextBrowser *HTMLViewer::browser() const {
    return static_cast<QTextBrowser *>(Widget());
}

void HTMLViewer::LoadPage(const QString &html, const QString &baseFolder) {
    page_ = html;
    base_ = baseFolder;
    asked_.clear();
    loaded_.clear();
    // The sizes the page gives its pictures, so that each is decoded small.
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attr(
        QStringLiteral("\\b(src|width|height)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto m = img.globalMatch(html); m.hasNext();) {
        const QString tag = m.next().captured(0);
        QString src;
        int w = 0, h = 0;
        for (auto a = attr.globalMatch(tag); a.hasNext();) {
            const auto am = a.next();
            const QString value = am.captured(2) + am.captured(3) + am.captured(4);
            const QString key = am.captured(1).toLower();
            if (key == QLatin1String("src"))
                src = value;
            else if (key == QLatin1String("width"))
                w = value.toInt();
            else if (key == QLatin1String("height"))
                h = value.toInt();
        }
        if (!src.isEmpty() && w > 0 && h > 0)
            asked_.insert(src, QSize(w, h));
    }
    browser()->document()->clear();
    browser()->setHtml(html);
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
    return loaded_.value(src);
}

void HTMLViewer::SelectAll() {
    browser()->selectAll();
}

void HTMLViewer::Copy() {
    browser()->copy();
}
