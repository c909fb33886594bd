// Make pages twice, with the default settings, on a folder that holds a PNG,
// a GIF, two pictures whose names share a body and a descriptions file: both
// as the folder open in the program and as another folder. The galleries are
// read back with Python's HTML parser.
#include "app/CommandStarters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The pictures of the fixture with their descriptions, in the folder's order.
// leaf.gif, once replaced by leaf.jpg, comes after leaf.green.jpg.
const std::pair<const char *, const char *> kPictures[] = {
    {"beach.jpg", "Beach at noon"},        {"harbour.jpg", "Harbour photograph"},
    {"harbour.png", "Harbour drawing"},    {"leaf.gif", "A maple leaf"},
    {"leaf.green.jpg", "A green leaf"},    {"portrait.jpg", "Portrait of Ann"},
    {"sunset.png", "Sunset over the bay"}, {"zebra.jpg", "Zebra crossing"}};

bool MakeFixture(const QString &folder) {
    if (!QDir().mkpath(folder))
        return false;
    const char *spec[] = {"gradient:skyblue-tan",   "gradient:navy-white", "xc:steelblue",
                          "plasma:green-yellow",    "gradient:green-lime", "gradient:red-blue",
                          "gradient:orange-purple", "pattern:checkerboard"};
    int k = 0;
    QByteArray lines;
    for (const auto &[name, text] : kPictures) {
        const bool tall = QString(name) == "portrait.jpg";
        if (!TestSupport::MakeImage(folder + "/" + name, tall ? 600 : 900, tall ? 900 : 600,
                                    spec[k++]))
            return false;
        lines += QByteArray(text) + "\n";
    }
    TestSupport::WriteFile(folder + "/descriptions", lines);
    return true;
}

QString BodyOf(const QString &name) {
    return name.section('.', 0, 0);
}

// The picture a file of the folder now stands for: itself, or the picture of
// another kind it replaced (leaf.jpg for leaf.gif).
QString OriginalOf(const QString &folder, const QString &name) {
    for (const auto &[original, text] : kPictures)
        if (original == name)
            return name;
    for (const auto &[original, text] : kPictures)
        if (BodyOf(original) == BodyOf(name) && !QFile::exists(folder + "/" + original) &&
            QFile::exists(folder + "/originals/" + original))
            return original;
    return QString();
}

QJsonArray Entries(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).array();
}

QStringList Lines(const QString &path) {
    return QString::fromUtf8(TestSupport::ReadFile(path)).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(EndToEnd, ASecondMakePagesGivesTheSameGallery) {
    for (const char *tool : {"dbus-run-session", "gdbus", "python3", "convert"})
        if (!TestSupport::HasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " is not installed";
    if (!ZuvuroInterface::WorkerAvailable(QStringLiteral("MakeAllHTML")))
        GTEST_SKIP() << "the make-all worker is not part of this build";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    for (const char *sub : {"home", "config", "data", "cache", "runtime"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Album is open in the program; Photos is another folder.
    const QStringList folders = {root + "/Album", root + "/Photos"};
    for (const QString &folder : folders)
        ASSERT_TRUE(MakeFixture(folder));
    QStringList before;
    for (const auto &[file, text] : kPictures)
        before << file;
    before.sort();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROOT", root);
    env.insert("FAKE", TestSupport::BinaryDir() + "/tests/vg_fake_notifications");
    env.insert("LOG", root + "/notifications.log");
    env.insert("VIGNORA", TestSupport::BinaryDir() + "/bin/vignora");
    env.insert("CHECKER", TestSupport::SourceDir() + "/tests/gallery/gallery_entries.py");
    env.insert("OPEN", folders[0]);
    env.insert("FOLDERS", folders.join(' '));
    env.insert("RUNS", "2");
    QProcess session;
    session.setProcessEnvironment(env);
    session.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("sh"),
                   TestSupport::SourceDir() + QStringLiteral("/tests/app/e2e_twice.sh")});
    ASSERT_TRUE(session.waitForStarted());
    ASSERT_TRUE(session.waitForFinished(240000));
    const QString trace = QString::fromUtf8(session.readAllStandardOutput() + "\n--- stderr\n" +
                                            session.readAllStandardError() + "\n--- vignora\n" +
                                            TestSupport::ReadFile(root + "/vignora.out"));
    ASSERT_EQ(session.exitCode(), 0) << trace.toStdString();
    ASSERT_FALSE(trace.contains("NO-")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("Sanitizer")) << trace.toStdString();

    for (const QString &folder : folders) {
        const QString name = QFileInfo(folder).fileName();
        SCOPED_TRACE(name.toStdString());
        QStringList firstList;
        QJsonArray firstEntries;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const QString stem = root + "/" + name + "." + QString::number(run);
            const QJsonArray entries = Entries(stem + ".json");
            ASSERT_EQ(entries.size(), int(std::size(kPictures)))
                << QJsonDocument(entries).toJson().toStdString();
            QSet<QString> thumbnails, pictures;
            for (const QJsonValue &v : entries) {
                const QJsonObject e = v.toObject();
                const QString picture = e["picture"].toString();
                const QString original = OriginalOf(folder, picture);
                ASSERT_FALSE(original.isEmpty()) << picture.toStdString();
                // Its own thumbnail, there on disk, and its own description.
                EXPECT_TRUE(e["thumbnail_exists"].toBool()) << picture.toStdString();
                thumbnails.insert(e["thumbnail"].toString());
                pictures.insert(original);
                for (const auto &[file, text] : kPictures) {
                    if (original == file) {
                        EXPECT_EQ(e["description"].toString(), QString(text))
                            << picture.toStdString();
                    }
                }
            }
            EXPECT_EQ(thumbnails.size(), entries.size())
                << QJsonDocument(entries).toJson().toStdString();
            EXPECT_EQ(pictures.size(), entries.size());
            // The folder holds the same pictures: no JPEG beside its PNG or
            // GIF, and every original either there or in the originals folder.
            const QStringList list = Lines(stem + ".list");
            QStringList shown;
            for (const QString &entry : list)
                if (!OriginalOf(folder, entry).isEmpty())
                    shown << OriginalOf(folder, entry);
            shown.sort();
            EXPECT_EQ(shown, before) << list.join(' ').toStdString();
            if (run == 1) {
                firstList = list;
                firstEntries = entries;
            } else {
                EXPECT_EQ(list, firstList);
                EXPECT_EQ(entries, firstEntries)
                    << QJsonDocument(firstEntries).toJson().toStdString() << "\n"
                    << QJsonDocument(entries).toJson().toStdString();
            }
        }
        // The descriptions file still gives every picture its own line, in
        // the folder's order as it now is.
        QStringList expected;
        for (const QString &entry : firstList)
            for (const auto &[file, text] : kPictures)
                if (OriginalOf(folder, entry) == file)
                    expected << text;
        EXPECT_EQ(Lines(folder + "/descriptions"), expected);
    }
}
