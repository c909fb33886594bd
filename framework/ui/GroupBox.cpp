/*
 * Wraps a Qt group box that shows a caption and hosts the child controls.
 */
#include "framework/ui/GroupBox.h"

#include <QGroupBox>

GroupBox::GroupBox(Window *window, const QString &name, int index) : Control(window, name, index) {
    SetWidget(new QGroupBox);
}

QGroupBox *GroupBox::box() const {
    return static_cast<QGroupBox *>(Widget());
}

QString GroupBox::Caption() const {
    return box() ? box()->title().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
}

void GroupBox::SetCaption(const QString &caption) {
    // Qt takes a lone & as a shortcut mark, so "R&D" is stored as "R&&D".
    if (box())
        box()->setTitle(QString(caption).replace(QStringLiteral("&"), QStringLiteral("&&")));
}

// The page number is ignored: the group has one host.
QWidget *GroupBox::ChildHost(int) {
    return Widget();
}
