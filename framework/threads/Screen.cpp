/*
 * Reads the screen list afresh from Qt on each call and keeps none of it, so an index can mean
 * another screen once one is plugged in or removed.
 */
#include "framework/threads/Screen.h"

#include "framework/core/Exceptions.h"

#include <QGuiApplication>
#include <QScreen>

int ScreenCount() {
    // Without a GUI application the count is 0, so Screen refuses every index before it asks Qt
    // for screens.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    return int(QGuiApplication::screens().size());
}

ScreenInfo ScreenHolding(int x, int y) {
    if (ScreenCount() == 0)
        throw OutOfBoundsException(QStringLiteral("no screen"));
    for (int i = 0; i < ScreenCount(); ++i) {
        const ScreenInfo s = Screen(i);
        // The far edges are exclusive: with Left 0 and Width 1920, x = 1919 is inside and 1920
        // falls to a neighbour starting there.
        if (x >= s.Left && x < s.Left + s.Width && y >= s.Top && y < s.Top + s.Height)
            return s;
    }
    return Screen(0);
}

ScreenInfo Screen(int index) {
    if (index < 0 || index >= ScreenCount())
        throw OutOfBoundsException(QStringLiteral("screen %1 of %2").arg(index).arg(ScreenCount()));
    // The main screen is the primary one, whatever its place in the list.
    QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    // Position 0 needs no move and -1 means not listed; otherwise the rest keep their order, so A,
    // B, C with C primary becomes C, A, B.
    if (primary && screens.indexOf(primary) > 0) {
        screens.removeOne(primary);
        screens.prepend(primary);
    }
    QScreen *s = screens.at(index);
    ScreenInfo info;
    const QRect g = s->geometry();
    const QRect a = s->availableGeometry();
    info.Left = g.left();
    info.Top = g.top();
    info.Width = g.width();
    info.Height = g.height();
    info.AvailableLeft = a.left();
    info.AvailableTop = a.top();
    info.AvailableWidth = a.width();
    info.AvailableHeight = a.height();
    info.Depth = s->depth();
    return info;
}
