#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

// Shared bits of the test suite.
namespace TestSupport {

// Names each case of a parameterized suite after its `name` field, so ctest
// lists it and a failure reports it by that name.
struct NameOfCase {
    template <class Info> std::string operator()(const Info &info) const {
        return std::string(info.param.name);
    }
};

// The source tree (fixtures live under tests/) and the build tree.
QString SourceDir();
QString BinaryDir();

// Path of a fixture under tests/fixtures.
QString Fixture(const QString &relative);

// Runs an outside program; returns its exit code (-1 when it could not
// start) and fills out/err when given.
int Run(const QString &program, const QStringList &args, QByteArray *out = nullptr,
        QByteArray *err = nullptr, const QByteArray &input = {});

// Removes the folder at path as a user does with rm -rf while the program
// writes into it: rm does not wait for the program's writers, and one that
// puts a file into a folder it emptied already stops it ("Directory not
// empty"), so it is run again until the folder is gone. False when it stays.
bool RemoveTreeWhileWritten(const QString &path);

// Writes the picture at tagged upright by ImageMagick, as its EXIF
// orientation says it is to be held, without a tag: the reference a reader
// of turned photos is checked against. ImageMagick's -auto-orient does not
// read a PNG's eXIf chunk, so the turn is spelt out from the tag.
bool WriteUpright(const QString &tagged, int orientation, const QString &upright);

// True when the outside tool is on PATH; tests that need it skip otherwise.
bool HasTool(const QString &program);

// The headless browser on PATH ("chromium" or "chromium-browser"), or ""
// when none is installed.
QString Chromium();

// The flags every headless run needs on this closed network, with a fresh
// profile folder; --no-sandbox only when running as root, where the browser
// refuses to start otherwise.
QStringList HeadlessChromiumArgs(const QString &profileDir);

// Permissions do not bind root, so a test of a locked file or an unwritable
// folder proves nothing when run as root. Such a test calls this where the
// permissions start to matter: for an ordinary user it answers false and the
// test goes on; for root it runs the whole current test again as an ordinary
// user in a private folder, fails when that run fails or does not run, and
// answers true, and the caller returns.
bool RanAsOrdinaryUser();

} // namespace TestSupport
