#include "framework/ui/CheckBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

CheckBox::CheckBox(Window *window, const QString &name, int index) : Control(window, name, index) {
    auto *b = new QCheckBox;
    b->setFocusPolicy(Qt::TabFocus);
    SetWidget(b);
    // Only the user's clicks come through here; values set from code raise
    // Action themselves with Qt's signals blocked.
    QObject::connect(b, &QCheckBox::clicked, b, [this](bool checked) {
        const int now = checked ? Checked : Unchecked;
        if (now == state_)
            return;
        state_ = now;
        Guarded([this] { Action(); });
    });
}

QCheckBox *CheckBox::box() const {
    return static_cast<QCheckBox *>(Widget());
}

QString CheckBox::Caption() const {
    return box() ? box()->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
}

void CheckBox::SetCaption(const QString &caption) {
    if (box())
        box()->setText(QString(caption).replace(QStringLiteral("&"), QStringLiteral("&&")));
}

void CheckBox::SetState(int state) {
    if (state < Unchecked || state > Indeterminate)
        state = Unchecked;
    if (state == state_)
        return;
    state_ = state;
    if (QCheckBox *b = box()) {
        QSignalBlocker block(b);
        b->setTristate(state == Indeterminate);
        b->setCheckState(state == Checked         ? Qt::Checked
                         : state == Indeterminate ? Qt::PartiallyChecked
                                                  : Qt::Unchecked);
    }
    Action();
}
