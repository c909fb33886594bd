#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The preferences as the program has them once it has started: the file
// types declared (the preferences file's among them), the default
// preferences, and their file opened in a settings folder of the test's own.
// Link vg_persistence.
namespace TestSupport {

// Points the settings folder (XDG_CONFIG_HOME) at configFolder and does the
// rest.
void OpenDefaultPreferences(const QString &configFolder);

// A fixture over Base with the preferences opened, after Base's own SetUp:
//     class PreferencesWindow : public TestSupport::WithPreferences<> {};
//     class ViewerAndPreferences : public TestSupport::WithPreferences<ViewerTest::Fixture> {};
template <class Base = ::testing::Test> class WithPreferences : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(config_.isValid());
        OpenDefaultPreferences(config_.path());
    }

    QTemporaryDir config_;
};

} // namespace TestSupport
