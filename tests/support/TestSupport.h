#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Shared bits of the test suite.
namespace TestSupport {

// The source tree (fixtures live under tests/) and the build tree.
QString SourceDir();
QString BinaryDir();

// Path of a fixture under tests/fixtures.
QString Fixture(const QString &relative);

// Runs an outside program; returns its exit code (-1 when it could not
// start) and fills out/err when given.
int Run(const QString &program, const QStringList &args, QByteArray *out = nullptr,
        QByteArray *err = nullptr, const QByteArray &input = {});

// True when the outside tool is on PATH; tests that need it skip otherwise.
bool HasTool(const QString &program);

// The headless browser on PATH ("chromium" or "chromium-browser"), or ""
// when none is installed.
QString Chromium();

// The flags every headless run needs on this closed network, with a fresh
// profile folder; --no-sandbox only when running as root, where the browser
// refuses to start otherwise.
QStringList HeadlessChromiumArgs(const QString &profileDir);

} // namespace TestSupport
