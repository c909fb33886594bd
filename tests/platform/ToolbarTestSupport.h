#pragma once
#include "framework/ui/Window.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Lists of identifiers read whole in failure messages.
inline void PrintTo(const QStringList &list, std::ostream *os) {
    *os << "[" << list.join(", ").toStdString() << "]";
}

// A plain window that carries the browser window's toolbar, in a private
// configuration folder.
class ToolbarWindow : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("ToolbarTestWindow"));
        SetTitle(QStringLiteral("Toolbar"));
        SetSize(1280, 80);
    }
};

class ToolbarFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new window with the toolbar; the former one is closed first.
    Ref<HIToolbar> Open();
    void Close();
    QString ArrangementFile() const;
    // The identifiers of the toolbar's actions, in the order they show.
    QStringList ShownIdentifiers() const;
    QAction *ActionOf(const QString &name) const;

    QTemporaryDir config;
    QByteArray savedConfig;
    Ref<ToolbarWindow> window;
    Ref<HIToolbar> toolbar;
    QStringList clicks;
};
