#include <QApplication>
#include <gtest/gtest.h>

// Every test runs with a QApplication on the offscreen platform, so GUI and
// non-GUI tests share one main.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
