#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormBuilder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class Window;

// Every window of the program that is built from a form table, made the way
// the program makes it, and the window as its form built it (seen by the
// build watcher, before the window's own code fills it).
namespace FormWindows {

struct Case {
    const char *name;       // the test's name, also the dump's file name
    const char *windowName; // the built window's name, as the watcher sees it
    std::function<Ref<Window>()> make;
    std::function<FormTable()> table;
    std::function<FormOptions()> options; // unset: the builder's defaults
};
const std::vector<Case> &All();
inline void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

// What the watcher saw of one window.
struct Built {
    QStringList dump;
    QStringList keyboard;
};

// A program of its own for each case: a private home, the default
// settings and preferences, the language set, no alert or question left to
// a person.
class Program : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the case's window in the language (closing it again), and
    // answers what the watcher saw of it; fails the test when it saw none.
    Built Build(const Case &c, const QString &language);
    // Makes the window and leaves it open, in the language.
    Ref<Window> Open(const Case &c, const QString &language);

    QTemporaryDir dir;
    QStringList alerts;
};

// One test for each case.
class Fixture : public Program, public ::testing::WithParamInterface<Case> {};

} // namespace FormWindows
