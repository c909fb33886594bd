#pragma once
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class Control;
class Window;

// What a screen reader says of a window's controls, asked through Qt's
// accessibility interface the way the desktop's reader asks it.
namespace TestSupport {

// The name the reader says for the control; empty when it has no widget or
// no accessible interface.
QString SpokenName(const ::Control &control);

// Whether a user can work the control: it takes the focus (by Tab or by a
// press), or the reader presents it as something to press, tick, choose
// from, type into or slide. Disabled controls and controls on pages not
// shown count: they are worked once enabled or shown.
bool IsOperable(const ::Control &control);

// The operable controls whose spoken name says nothing (empty, or no
// letter or digit in it, as "..."), each as "Name(index) Kind", in creation
// order.
QStringList UnnamedControls(const Window &window);

// Passes when every operable control of the window has a spoken name; the
// failure names those that have none.
//     EXPECT_TRUE(TestSupport::EveryControlIsNamed(*window));
::testing::AssertionResult EveryControlIsNamed(const Window &window);

} // namespace TestSupport
