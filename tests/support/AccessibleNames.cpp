/*
 * Finds the controls of a window that a screen reader user could reach but would hear nothing
 * useful about. UnnamedControls walks the window's controls, keeps those that IsOperable accepts
 * and whose SpokenName has no letter or digit, and labels each with its class. EveryControlIsNamed
 * turns that list into a test result. Nothing is kept between calls, and the widgets are only
 * asked, never changed.
 */
#include "tests/support/AccessibleNames.h"

#include "framework/ui/Control.h"
#include "framework/ui/Window.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace TestSupport {

namespace {

QString KindOf(const ::Control &control) {
    int status = 0;
    const char *mangled = typeid(control).name();
    // The demangler allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

bool OperableRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ScrollBar:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTabList:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// A name that gives a listener nothing to go by.
bool SaysNothing(const QString &name) {
    // An empty name skips the loop and so says nothing either; "..." does the same, while "+1" is
    // saved by its digit.
    for (const QChar ch : name)
        if (ch.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

QString SpokenName(const ::Control &control) {
    QWidget *widget = control.Widget();
    if (!widget)
        return {};
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

bool IsOperable(const ::Control &control) {
    QWidget *widget = control.Widget();
    if (!widget)
        return false;
    // Focus is asked first, so a custom widget with a role not listed above still counts.
    if (widget->focusPolicy() != Qt::NoFocus)
        return true;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    return a && OperableRole(a->role());
}

QStringList UnnamedControls(const Window &window) {
    QStringList unnamed;
    for (int i = 0; i < window.ControlCount(); ++i) {
        const ::Control *c = window.Control(i);
        if (!IsOperable(*c) || !SaysNothing(SpokenName(*c)))
            continue;
        // A negative index marks a control outside an array and is left out.
        const QString name =
            c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
        unnamed << name + QLatin1Char(' ') + KindOf(*c);
    }
    return unnamed;
}

::testing::AssertionResult EveryControlIsNamed(const Window &window) {
    const QStringList unnamed = UnnamedControls(window);
    if (unnamed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "a screen reader says nothing for these controls of " << window.Name().toStdString()
           << ": " << unnamed.join(QStringLiteral(", ")).toStdString();
}

} // namespace TestSupport
