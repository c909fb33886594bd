/*
 * Wraps a Qt radio button, whose checked state is the only record of Value. Both a click and
 * SetValue(true) end in Action, but only the click's handler runs inside Guarded.
 */
#include "framework/ui/RadioButton.h"

#include "framework/core/AccessKeys.h"

#include <QRadioButton>
#include <QSignalBlocker>

RadioButton::RadioButton(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *r = new QRadioButton;
    r->setFocusPolicy(Qt::TabFocus);
    SetWidget(r);
    QObject::connect(r, &QRadioButton::clicked, r, [this](bool checked) {
        // A click on the button already on leaves it on and reports true, so Action is raised
        // again.
        if (checked)
            Guarded([this] { Action(); });
    });
}

QRadioButton *RadioButton::radio() const {
    return static_cast<QRadioButton *>(Widget());
}

QString RadioButton::Caption() const {
    return radio() ? AccessKeys::Plain(radio()->text()) : QString();
}

void RadioButton::SetCaption(const QString &caption) {
    SetMarkedCaption(AccessKeys::Unmarked(caption));
}

void RadioButton::SetMarkedCaption(const QString &marked) {
    if (radio())
        radio()->setText(marked);
}

bool RadioButton::Value() const {
    return radio() && radio()->isChecked();
}

void RadioButton::SetValue(bool v) {
    QRadioButton *r = radio();
    // Setting the value it already has does nothing, so Action is not repeated from code.
    if (!r || r->isChecked() == v)
        return;
    {
        QSignalBlocker block(r);
        if (v) {
            r->setChecked(true); // its siblings go off
        } else {
            // Qt keeps one of a group on; the program may turn it off.
            r->setAutoExclusive(false);
            r->setChecked(false);
            // Exclusion is off just for the one call; without it back on, siblings would no longer
            // switch each other off.
            r->setAutoExclusive(true);
        }
    }
    // Raised after the signal block has ended and the new state stands; turning off is silent.
    if (v)
        Action();
}

int RadioButton::TextWidthNeeded() const {
    return radio() && !radio()->text().isEmpty() ? radio()->sizeHint().width() : 0;
}
