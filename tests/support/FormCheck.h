#pragma once
#include "framework/forms/FormBuilder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class Window;

// Checking a window built from its form (framework/forms).
namespace TestSupport {

// How the built window differs from its form, one line per difference:
// the window's name, title and size; for every row, that its control exists
// by name and index (and no other control does), its kind, objectName,
// place, parent and page, edge locks, tab index, visible and enabled flags,
// start value, texts, spoken name, rows, font and bound handlers; and that the window's
// keyboard order follows the tab indexes. Empty when they agree. Call it on a
// window fresh from its build, at its designed size, before code changes it.
QStringList FormDifferences(const Window &window, const FormTable &form,
                            const FormOptions &options = {});

// Saves a screenshot of the window as it stands, then one of every page of
// each tab or page panel, under <build>/screenshots as <name>.png and
// <name>-<panel>-<page>.png; the shown pages are put back afterwards.
// Answers the files' paths.
QStringList SaveFormScreenshots(Window &window, const FormTable &form, const QString &name);

// Both: the window against its form, and its screenshots.
//     EXPECT_TRUE(TestSupport::CheckBuiltForm(*window, DialogPrevWindow::Table(), "DialogPrev"));
::testing::AssertionResult CheckBuiltForm(Window &window, const FormTable &form,
                                          const QString &screenshotName,
                                          const FormOptions &options = {});

} // namespace TestSupport
