#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

// Every test runs with a QApplication on the offscreen platform, so GUI and
// non-GUI tests share one main.
// The platform ctest runs this executable on (vignora_test's PLATFORM): the
// offscreen one, perhaps with a screen of the size its layouts are checked on.
extern const char *const VignoraTestPlatform;

int main(int argc, char **argv) {
    // Run by hand on the bare offscreen platform, the tests get the screen
    // ctest gives them; a platform of the developer's own choice is kept.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", VignoraTestPlatform);
    // Set here rather than by ctest so a test binary run by hand finds its
    // fixtures too.
    if (qEnvironmentVariableIsEmpty("VIGNORA_SOURCE_DIR"))
        qputenv("VIGNORA_SOURCE_DIR", VIGNORA_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VIGNORA_BINARY_DIR"))
        qputenv("VIGNORA_BINARY_DIR", VIGNORA_TEST_BINARY_DIR);
    // The tests, and the programs they start, see only the fonts the setup
    // script installs, whatever else the machine has. Set before the
    // application object exists: fontconfig reads it once.
    const bool machineFonts = !qEnvironmentVariableIsEmpty("VIGNORA_TEST_MACHINE_FONTS");
    if (!machineFonts)
        qputenv("FONTCONFIG_FILE", VIGNORA_TEST_FONTS_CONF);
    // What the program keeps between runs (the records of the descriptions
    // files) goes to a folder of this run's own, never to the user's, and
    // the programs a test starts inherit it.
    QTemporaryDir state;
    if (state.isValid())
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QApplication app(argc, argv);
    if (!machineFonts) {
        const QStringList families = QFontDatabase::families();
        for (const char *family : {"DejaVu Sans", "Liberation Sans"})
            if (!families.contains(QLatin1String(family))) {
                std::fprintf(stderr,
                             "The tests draw with %s, which is missing: run scripts/deps.sh\n",
                             family);
                return 1;
            }
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A closed window is let go by a call queued on the application object;
    // that call runs here, while the window's widgets can still be deleted,
    // rather than never. (Only those calls: what the tests left queued on
    // their own objects must not run after the tests.)
    QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall);
    return result;
}
