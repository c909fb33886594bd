// Conformance with other writers and readers of property lists: Python's
// plistlib and libplist's plistutil read what the store writes with the same
// values, and the store reads what they write with the same values.
#include "framework/core/Date.h"
#include "tests/plist/PlistTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PlistTest;

namespace {

QString FixturePath() {
    return PlistTest::Fixture(QStringLiteral("plist/preferences.plist"));
}

// A tree with the values that trip writers up.
void FillTricky(plistDict &r) {
    r.SetString(QStringLiteral("Amp"), QStringLiteral("Trip & <Zoo> \"q\" 'a' &amp;"));
    r.SetString(QStringLiteral("Lines"), QStringLiteral("one\ntwo\n\tthree"));
    r.SetString(QStringLiteral("TrailingLine"), QStringLiteral("last\n"));
    r.SetString(QStringLiteral("Return"), QStringLiteral("a\rb"));
    r.SetString(QStringLiteral("Unicode"), QStringLiteral("\u00e9t\u00e9 \u2603 \U0001F600"));
    r.SetString(QStringLiteral("Empty"), QString());
    r.SetString(QStringLiteral("Spaces"), QStringLiteral("  padded  "));
    r.SetString(QStringLiteral("key <with> & marks"), QStringLiteral("v"));
    r.SetInteger(QStringLiteral("Zero"), 0);
    r.SetInteger(QStringLiteral("Negative"), -7);
    r.SetInteger(QStringLiteral("Big"), 1099511627776.0);
    r.SetDouble(QStringLiteral("Tenth"), 0.1);
    r.SetDouble(QStringLiteral("Third"), 1.0 / 3.0);
    r.SetDouble(QStringLiteral("Huge"), 1e300);
    r.SetDouble(QStringLiteral("Whole"), 2.0);
    r.SetBoolean(QStringLiteral("On"), true);
    r.SetBoolean(QStringLiteral("Off"), false);
    r.SetDate(
        QStringLiteral("Saved"),
        MakeRef<Date>(Date::FromQDateTime(QDateTime(QDate(2008, 3, 14), QTime(9, 5, 0), Qt::UTC))));
    r.SetData(QStringLiteral("Mark"),
              QString::fromLatin1(QByteArray("\x00\x01\x02\xff", 4).toBase64()));
    r.AddArray(QStringLiteral("Last documents"));
    r.child(QStringLiteral("Last documents"))->AppendString(QStringLiteral("/home/me/Trip"));
    r.child(QStringLiteral("Last documents"))->AppendString(QStringLiteral("/home/me/Zoo & co"));
    r.AddArray(QStringLiteral("Favorites"));
    r.child(QStringLiteral("Empty dict"));
    r.child(QStringLiteral("Empty dict"))->SetString(QStringLiteral("x"), QStringLiteral("y"));
    r.child(QStringLiteral("Empty dict"))->Remove(QStringLiteral("x"));
    const Ref<plistDict> g = r.child(QStringLiteral("Geometry"));
    g->SetInteger(QStringLiteral("Top"), 44);
    g->AddArray(QStringLiteral("Nested"));
    g->child(QStringLiteral("Nested"))->AppendArray();
    g->child(QStringLiteral("Nested"))->index(0)->AppendInteger(1);
    g->child(QStringLiteral("Nested"))->AppendDict();
    g->child(QStringLiteral("Nested"))->index(1)->SetBoolean(QStringLiteral("deep"), true);
}

} // namespace

// plistlib writes XML and binary files; the store reads both with the values
// plistlib itself reads back.
TEST(PlistTools, ReadsWhatPlistlibWrites) {
    if (!HasPython())
        GTEST_SKIP() << "python3 missing";
    QTemporaryDir dir;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        const QString path =
            dir.filePath(binary ? QStringLiteral("py.bin") : QStringLiteral("py.plist"));
        ASSERT_TRUE(PythonWriteSample(path, binary));
        const QJsonValue expected = PythonRead(path);
        ASSERT_TRUE(expected.isObject());
        plist p(path);
        EXPECT_FALSE(p.error) << p.errorMessage.toStdString();
        EXPECT_EQ(p.isBinary, binary);
        EXPECT_EQ(TreeJson(p.root), expected.toObject())
            << Show(TreeJson(p.root)) << Show(expected);
    }
}

// plistutil converts the fixture to binary and back to XML; the store reads
// both forms with the values that plistlib reads from the binary one.
TEST(PlistTools, ReadsWhatPlistutilWrites) {
    if (!HasPython() || !HasPlistutil())
        GTEST_SKIP() << "python3 or plistutil missing";
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("pu.bin"));
    const QString xml = dir.filePath(QStringLiteral("pu.plist"));
    ASSERT_TRUE(Plistutil(FixturePath(), bin, QStringLiteral("bin")));
    ASSERT_TRUE(Plistutil(bin, xml, QStringLiteral("xml")));
    const QJsonValue expected = PythonRead(bin);
    ASSERT_TRUE(expected.isObject());
    for (const QString &path : {bin, xml, FixturePath()}) {
        SCOPED_TRACE(path.toStdString());
        plist p(path);
        EXPECT_FALSE(p.error) << p.errorMessage.toStdString();
        EXPECT_EQ(TreeJson(p.root), expected.toObject())
            << Show(TreeJson(p.root)) << Show(expected);
    }
}

// What the store writes, plistlib reads with the same values, and so does
// plistutil (its binary output read by plistlib).
TEST(PlistTools, OutsideToolsReadWhatWeWrite) {
    if (!HasPython())
        GTEST_SKIP() << "python3 missing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.plist"));
    plist p(path);
    FillTricky(*p.root);
    p.Save();
    const QJsonObject ours = TreeJson(p.root);

    // Loading and saving our own output changes no byte.
    const QByteArray written = ReadFile(path);
    {
        plist again(path);
        EXPECT_FALSE(again.error) << again.errorMessage.toStdString();
        EXPECT_EQ(TreeJson(again.root), ours);
        again.Save();
    }
    EXPECT_EQ(ReadFile(path), written);

    QByteArray err;
    const QJsonValue py = PythonRead(path, &err);
    ASSERT_TRUE(py.isObject()) << err.toStdString();
    // XML reads a carriage return in text as a line feed; the store writes
    // it as a character reference, so it survives.
    EXPECT_EQ(py.toObject(), ours) << Show(py) << Show(ours);

    if (!HasPlistutil())
        GTEST_SKIP() << "plistutil missing";
    const QString bin = dir.filePath(QStringLiteral("ours.bin"));
    ASSERT_TRUE(Plistutil(path, bin, QStringLiteral("bin")));
    const QJsonValue viaPlistutil = PythonRead(bin);
    EXPECT_EQ(viaPlistutil.toObject(), ours) << Show(viaPlistutil) << Show(ours);
}

// A binary file that plistutil wrote is loaded, changed and saved; it stays
// binary and converts back with the change and everything else unchanged.
TEST(PlistTools, BinaryFromPlistutilIsChangedInPlace) {
    if (!HasPlistutil())
        GTEST_SKIP() << "plistutil missing";
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("Vignora preferences 4.0.plist"));
    ASSERT_TRUE(Plistutil(FixturePath(), bin, QStringLiteral("bin")));
    QJsonObject expected;
    {
        plist p(bin);
        ASSERT_TRUE(p.isBinary);
        ASSERT_FALSE(p.error) << p.errorMessage.toStdString();
        p.root->SetInteger(QStringLiteral("version"), 5);
        p.root->child(QStringLiteral("Last documents"))
            ->AppendString(QStringLiteral("/home/me/New & <odd>"));
        p.Save();
        expected = TreeJson(p.root);
    }
    EXPECT_TRUE(ReadFile(bin).startsWith("bplist"));
    const QString xml = dir.filePath(QStringLiteral("back.plist"));
    ASSERT_TRUE(Plistutil(bin, xml, QStringLiteral("xml")));
    plist back(xml);
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.root->GetInteger(QStringLiteral("version")), 5);
    EXPECT_EQ(TreeJson(back.root), expected) << Show(TreeJson(back.root)) << Show(expected);
    if (HasPython()) {
        const QJsonValue py = PythonRead(bin);
        EXPECT_EQ(py.toObject(), expected) << Show(py);
    }
}
