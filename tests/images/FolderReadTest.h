#pragma once
#include "ImagesTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace ImagesTest {

// A folder read as the browser window opens it: a folder and preferences of
// the test's own, the browser window with its toolbar, and the alerts and
// notices caught.
class FolderReadTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString Path(const QString &relative) const { return dir.path() + "/" + relative; }
    // Reads the folder as opening it does, and waits for the reader.
    void Read(const QString &folder);

    QTemporaryDir dir, config;
    std::vector<Alert> alerts;
    std::vector<Notice> notices;
};

} // namespace ImagesTest
