/*
 * Makes cursors from picture files and hides the pointer until the mouse moves. Obscure sets a
 * blank override cursor and puts a filter on the whole application, which takes the override back
 * at the first movement and then deletes itself. While that filter exists, restorer is set and
 * further calls do nothing, so overrides do not pile up.
 */
#include "framework/ui/Cursors.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QStringList>

namespace Cursors {

namespace {

// Gives the pointer back at the first movement of the mouse.
class CursorRestorer : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
            QGuiApplication::restoreOverrideCursor();
            deleteLater();
            // deleteLater acts only once control returns to the event loop; removing the filter
            // now keeps a second movement from restoring the cursor twice.
            qApp->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }
};

CursorRestorer *restorer = nullptr;

} // namespace

QCursor FromFile(const QString &path) {
    QImage image;
    if (path.isEmpty() || !image.load(path) || image.isNull())
        return QCursor(Qt::ArrowCursor);
    QPoint hot(image.width() / 2, image.height() / 2);
    const QStringList parts = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
    bool okX = false, okY = false;
    // For a picture of 32 by 32, "4, 7" gives (4, 7), while "40,7" or "4" leaves the centre (16,
    // 16).
    if (parts.size() == 2) {
        const QPoint given(parts[0].trimmed().toInt(&okX), parts[1].trimmed().toInt(&okY));
        if (okX && okY && image.rect().contains(given))
            hot = given;
    }
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

void Obscure() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || restorer)
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    restorer = new CursorRestorer(qApp);
    QObject::connect(restorer, &QObject::destroyed, [] { restorer = nullptr; });
    qApp->installEventFilter(restorer);
}

} // namespace Cursors
