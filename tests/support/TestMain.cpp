#include <QApplication>
#include <gtest/gtest.h>

// Every test runs with a QApplication on the offscreen platform, so GUI and
// non-GUI tests share one main.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set here rather than by ctest so a test binary run by hand finds its
    // fixtures too.
    if (qEnvironmentVariableIsEmpty("VIGNORA_SOURCE_DIR"))
        qputenv("VIGNORA_SOURCE_DIR", VIGNORA_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VIGNORA_BINARY_DIR"))
        qputenv("VIGNORA_BINARY_DIR", VIGNORA_TEST_BINARY_DIR);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
