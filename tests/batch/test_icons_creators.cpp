// Custom file icons in the AppleDouble companion and the Finder flag, and
// creator codes in the Finder info, read back with outside tools.
#include "BatchTestSupport.h"
#include "TestSupport.h"
#include "batch/CustomIcons.h"
#include "batch/ModifyCreator.h"
#include "framework/files/FolderItem.h"

#include <QFile>
#include <QRegularExpression>

using namespace BatchTest;

namespace {

// Runs the batch workers on a scratch folder of small generated pictures and reads the result back
// from disk, mostly with tools that share no code with the workers. The icon tests run the maker
// and check the companion's resource fork with the Python script below, then run the eraser on the
// same folder, which therefore depends on the first run having worked. The creator test looks at
// the raw 32 bytes of Finder info. Notifications and alerts gather in the fixture's record over
// successive runs within a test.
class IconsAndCreators : public BatchFixture {};

// Reads "._name" as the published AppleDouble and resource-map layouts say
// and prints the ids of its 'icns' resources, then the first icns data's
// element types.
const char *kForkReader = R"PY(
import struct, sys
d = open(sys.argv[1], 'rb').read()
magic, version = struct.unpack('>II', d[:8])
assert magic == 0x00051607, hex(magic)
count = struct.unpack('>H', d[24:26])[0]
fork = None
for i in range(count):
    eid, off, ln = struct.unpack('>III', d[26 + 12 * i: 38 + 12 * i])
    if eid == 2:
        fork = d[off:off + ln]
assert fork is not None
data_off, map_off = struct.unpack('>II', fork[:8])
types_off = struct.unpack('>H', fork[map_off + 24: map_off + 26])[0]
tl = map_off + types_off
ntypes = struct.unpack('>H', fork[tl:tl + 2])[0] + 1
for t in range(ntypes):
    rtype, n, refs = struct.unpack('>4sHH', fork[tl + 2 + 8 * t: tl + 10 + 8 * t])
    if rtype != b'icns':
        continue
    for r in range(n + 1):
        ref = tl + refs + 12 * r
        rid = struct.unpack('>h', fork[ref:ref + 2])[0]
        doff = struct.unpack('>I', b'\0' + fork[ref + 5:ref + 8])[0]
        ln = struct.unpack('>I', fork[data_off + doff:data_off + doff + 4])[0]
        icns = fork[data_off + doff + 4:data_off + doff + 4 + ln]
        assert icns[:4] == b'icns' and struct.unpack('>I', icns[4:8])[0] == ln
        kinds, p = [], 8
        while p < ln:
            kinds.append(icns[p:p + 4].decode())
            if icns[p:p + 4] == b'ic07':
                open(sys.argv[2], 'wb').write(icns[p + 8:p + struct.unpack('>I', icns[p + 4:p + 8])[0]])
            p += struct.unpack('>I', icns[p + 4:p + 8])[0]
        print(rid, ','.join(kinds))
)PY";

} // namespace

TEST_F(IconsAndCreators, CustomIconsAreAddedAndErased) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 is missing";
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 200, 100));
    ASSERT_TRUE(MakeImage(Path("b.png"), 50, 80));
    WriteFile(Path("broken.gif"), "GIF89a but nothing more");
    // Taken before the run, so that the later comparison shows whether the worker changed the
    // unreadable picture.
    const QByteArray broken = Digest(Path("broken.gif"));

    auto add = std::make_shared<MakeIconsNew>();
    add->MyImagesFolder = Folder();
    ASSERT_TRUE(RunWorker(add));
    EXPECT_EQ(record.notifications, QStringList({"All icons created"}));
    for (const char *name : {"a.jpg", "b.png"}) {
        const QString companion = Path(QStringLiteral("._") + name);
        ASSERT_TRUE(QFile::exists(companion)) << name;
        QByteArray out;
        const QString png = Path("icon.png");
        // The script gets the companion to read and the path where it puts the ic07 data. A failed
        // assert in it ends Python with a nonzero status, so a malformed fork stops the test here.
        ASSERT_EQ(TestSupport::Run("python3", {"-c", kForkReader, companion, png}, &out), 0)
            << out.toStdString();
        // The script prints one line for each icns resource, so a second one would break this
        // equality as surely as a wrong id or a different element order.
        EXPECT_EQ(out.trimmed(), QByteArray("-16455 ICN#,il32,l8mk,it32,t8mk,ic07")) << name;
        // The sources are 200 by 100 and 50 by 80, yet both must give the same square: the wide
        // one is reduced and the tall one enlarged to fit 128 by 128.
        EXPECT_EQ(Identify(png), QSize(128, 128));
        EXPECT_TRUE(Item(Path(name))->FinderFlags() & BatchTools::kHasCustomIcon) << name;
        if (XattrsWork(dir.path())) {
            const QByteArray info = FinderInfoOf(Path(name));
            // Must stop the test on a wrong size, because byte 8 is indexed next. Type and creator
            // fill bytes 0 to 7 and the flags follow, so the custom icon bit 0x0400 shows up as
            // 0x04 in byte 8.
            ASSERT_EQ(info.size(), 32);
            EXPECT_TRUE(quint8(info[8]) & 0x04) << name; // flags, big-endian
        }
        // Otherwise the icon of a.jpg would still be there for Identify if b.png's companion held
        // no ic07 element.
        QFile::remove(png);
    }
    // The broken file is named and keeps no trace of the run.
    EXPECT_FALSE(QFile::exists(Path("._broken.gif")));
    EXPECT_EQ(Digest(Path("broken.gif")), broken);
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains("(MKICNW)"));
    EXPECT_TRUE(record.alerts[0].contains(Path("broken.gif"))) << record.alerts;

    auto erase = std::make_shared<EraseIcons>();
    erase->MyImagesFolder = Folder();
    ASSERT_TRUE(RunWorker(erase));
    // The list still holds the message of the first run, so only its last entry belongs to the
    // eraser.
    EXPECT_EQ(record.notifications.last(), QStringLiteral("All icons cleared"));
    for (const char *name : {"a.jpg", "b.png"}) {
        EXPECT_FALSE(Item(Path(name))->FinderFlags() & BatchTools::kHasCustomIcon) << name;
        Ref<ResourceFork> fork = Item(Path(name))->OpenResourceFork();
        // Either outcome counts as erased: no fork at all, or a fork without an icns resource of
        // that id.
        EXPECT_TRUE(!fork || !fork->HasResource("icns", BatchTools::kCustomIconResourceID));
    }
    EXPECT_FALSE(QFile::exists(Path("._a.jpg")));
}

TEST_F(IconsAndCreators, AFailedAttachNamesTheFilesPositionAndTheRunGoesOn) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 20, 20));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), 20, 20));
    ASSERT_TRUE(MakeImage(Path("c.jpg"), 20, 20));
    ASSERT_TRUE(MakeImage(Path("d.jpg"), 20, 20));
    // The third file's fork cannot be read, so it is not written over.
    WriteFile(Path("._c.jpg"), "not an AppleDouble file");
    // Compared after the run to prove that the unreadable companion was kept byte for byte.
    const QByteArray fork = Digest(Path("._c.jpg"));

    auto add = std::make_shared<MakeIconsNew>();
    add->MyImagesFolder = Folder();
    ASSERT_TRUE(RunWorker(add));
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts.join("\n").toStdString();
    const QString alert = record.alerts[0];
    EXPECT_TRUE(alert.contains("(MKICNW)|")) << alert.toStdString();
    // "error", the code, " while creating custom icon" and the position
    // counted from 0, with no blank before it.
    const QString message = alert.section('|', 1);
    // Everything after the first bar must match, from start to end. With a.jpg at 0 and b.jpg at
    // 1, c.jpg is at 2, hence the digit directly after "icon".
    EXPECT_TRUE(
        QRegularExpression("^error -?\\d+ while creating custom icon2$").match(message).hasMatch())
        << message.toStdString();
    // The pattern alone would accept a code of 0, which would report a failure without its cause.
    EXPECT_FALSE(message.startsWith("error 0 ")) << message.toStdString();
    EXPECT_EQ(Digest(Path("._c.jpg")), fork);
    // The files after it still get their icon, and the run ends as usual.
    EXPECT_TRUE(Item(Path("d.jpg"))->FinderFlags() & BatchTools::kHasCustomIcon);
    EXPECT_EQ(record.notifications, QStringList({"All icons created"}));
}

TEST_F(IconsAndCreators, CreatorCodesInTheFinderInfo) {
    if (!XattrsWork(dir.path()))
        GTEST_SKIP() << "the file system keeps no extended attributes";
    if (!TestSupport::HasTool("getfattr"))
        GTEST_SKIP() << "getfattr is missing";
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 10, 10));
    ASSERT_TRUE(MakeImage(Path("b.png"), 10, 10));
    // Gives a.jpg a type to lose, so the loop can tell whether changing the creator disturbs the
    // neighbouring four bytes. It also keeps the Finder info from being all zero when the creator
    // is emptied.
    ASSERT_TRUE(Item(Path("a.jpg"))->SetMacType("JPEG"));
    WriteFile(Path("notes.txt"), "no picture");

    // Pairs the code given to the worker with the four bytes expected on disk. A short code is
    // filled up with spaces, so "ab" becomes "ab" and two blanks, but an empty one is stored as
    // four zero bytes, not four spaces.
    struct Case {
        QString code;
        QByteArray stored;
    } cases[] = {
        {"ABcd", "ABcd"},
        {"8BIM", "8BIM"},
        {"ab", "ab  "},
        {"", QByteArray(4, '\0')},
    };
    // The cases run one after another on the same files, so each must replace what the one before
    // stored. The empty code comes last and has to clear a creator that is really there.
    for (const Case &c : cases) {
        auto w = std::make_shared<ModifyCreator>();
        w->MyImagesFolder = Folder();
        w->MyCreator = c.code;
        ASSERT_TRUE(RunWorker(w));
        const QByteArray a = FinderInfoOf(Path("a.jpg"));
        ASSERT_EQ(a.size(), 32) << c.code;
        EXPECT_EQ(a.mid(0, 4), QByteArray("JPEG")) << c.code; // the type stays
        EXPECT_EQ(a.mid(4, 4), c.stored) << c.code;
        const QByteArray b = FinderInfoOf(Path("b.png"));
        if (!c.code.isEmpty())
            EXPECT_EQ(b.mid(4, 4), c.stored) << c.code;
        else // all zero: no attribute is kept
            EXPECT_TRUE(b.isEmpty() || b.mid(4, 4) == c.stored);
        // A file that is no picture must stay without Finder info after each of the runs.
        EXPECT_TRUE(FinderInfoOf(Path("notes.txt")).isEmpty());
    }
    // One message for each of the four cases.
    EXPECT_EQ(record.notifications.size(), 4);
    EXPECT_EQ(record.notifications.last(), QStringLiteral("Creators changed"));
}
