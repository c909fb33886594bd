/*
 * Sets what the library reads from a property list beside what Python reads from the same file.
 * PythonRead runs the tool script and parses the JSON it prints, while TreeJson walks the
 * library's tree into that same shape, with Scalar bringing each value's text to one spelling. The
 * two results can then be compared as JSON, and Show prints either one for a failure message.
 */
#pragma once
#include "plist/PlistFile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdlib>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

// Helpers shared by the property-list tests: file bytes, the Python side of
// the conformance checks, and the canonical JSON form of a tree that
// tests/plist/plist_tool.py prints for a file.
namespace PlistTest {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

inline QString SourceDir() {
    // A variable that is set wins over the compiled-in path, even when its value is empty.
    if (qEnvironmentVariableIsSet("VIGNORA_SOURCE_DIR"))
        return TestSupport::SourceDir();
#ifdef PLIST_TEST_SOURCE_DIR
    return QStringLiteral(PLIST_TEST_SOURCE_DIR);
#else
    return TestSupport::SourceDir();
#endif
}

inline QString Fixture(const QString &relative) {
    return SourceDir() + QStringLiteral("/tests/fixtures/") + relative;
}

inline QString ToolScript() {
    return SourceDir() + QStringLiteral("/tests/plist/plist_tool.py");
}

inline bool HasPython() {
    return TestSupport::HasTool(QStringLiteral("python3"));
}

inline bool HasPlistutil() {
    return TestSupport::HasTool(QStringLiteral("plistutil"));
}

// What plistlib reads from path, in canonical form; null when it fails.
inline QJsonValue PythonRead(const QString &path, QByteArray *err = nullptr) {
    QByteArray out;
    if (TestSupport::Run(QStringLiteral("python3"), {ToolScript(), QStringLiteral("read"), path},
                         &out, err) != 0)
        return QJsonValue();
    // A run that succeeds but prints something other than a JSON object comes back as an empty
    // object, not as null.
    return QJsonDocument::fromJson(out).object();
}

inline bool PythonWriteSample(const QString &path, bool binary) {
    return TestSupport::Run(QStringLiteral("python3"),
                            {ToolScript(), QStringLiteral("write"), path,
                             binary ? QStringLiteral("bin") : QStringLiteral("xml")}) == 0;
}

// plistutil -i in -o out -f bin|xml
inline bool Plistutil(const QString &in, const QString &out, const QString &format) {
    return TestSupport::Run(QStringLiteral("plistutil"),
                            {QStringLiteral("-i"), in, QStringLiteral("-o"), out,
                             QStringLiteral("-f"), format}) == 0;
}

// Equal values must compare equal whatever their spelling in the file: the integer " 007" becomes
// "7", and the real "0.10" becomes "0.10000000000000001".
inline QJsonObject Scalar(const QString &type, const QString &text) {
    QJsonObject o;
    o[QStringLiteral("t")] = type;
    const QString t = type.toLower();
    QString v = text;
    if (t == QLatin1String("integer")) {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        // Text that is no number, or that does not fit 64 bits, stays as it was written.
        if (ok)
            v = QString::number(n);
    } else if (t == QLatin1String("real")) {
        // Seventeen significant digits tell any two doubles apart, so a difference in the last bit
        // still shows.
        v = QString::asprintf("%.17g", std::strtod(text.trimmed().toLatin1().constData(), nullptr));
    } else if (t == QLatin1String("date")) {
        v = text.endsWith(QLatin1Char('Z')) ? text.chopped(1) : text;
    } else if (t == QLatin1String("data")) {
        // Compared as bytes in hex, so line breaks in the base64 do not count: "AAECAw==" gives
        // "00010203".
        v = QString::fromLatin1(QByteArray::fromBase64(text.toLatin1()).toHex());
    } else if (t == QLatin1String("boolean")) {
        v = text.toLower();
    }
    o[QStringLiteral("v")] = v;
    return o;
}

// The tree in the form plist_tool.py prints.
inline QJsonObject TreeJson(const Ref<plistDict> &node) {
    QJsonObject o;
    o[QStringLiteral("t")] = node->isArray ? QStringLiteral("array") : QStringLiteral("dict");
    auto entry = [&](const QString &key) -> QJsonValue {
        const QString type = node->GetType(key);
        if (type == QLatin1String("dict") || type == QLatin1String("array"))
            return TreeJson(node->child(key));
        // The raw text is looked up because the typed getters can convert a value or store a
        // default.
        return Scalar(type, node->values.Lookup(key));
    };
    if (node->isArray) {
        QJsonArray a;
        for (int i = 0; i < node->count(); ++i)
            a.append(entry(QString::number(i)));
        o[QStringLiteral("v")] = a;
    } else {
        QJsonObject d;
        // The JSON object is addressed by key, so the order of a dictionary's entries plays no
        // part in a comparison; the order of array elements does.
        for (int i = 0; i < node->count(); ++i)
            d[node->types.KeyAt(i)] = entry(node->types.KeyAt(i));
        o[QStringLiteral("v")] = d;
    }
    return o;
}

// A value that is not an object, such as the null of a failed PythonRead, is shown as an empty
// object.
inline std::string Show(const QJsonValue &v) {
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace PlistTest
