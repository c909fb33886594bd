/*
 * Checks the readers and writers of resource files, AppleDouble files and Finder info against
 * bytes that do not come from them. Helper functions lay out a resource file by hand and wrap it,
 * with Finder info, into an AppleDouble companion. The parsers are given these bytes directly, and
 * FolderItem and ResourceFork meet them again as files on disk. The writers are checked the other
 * way round, by a Python script that decodes their output. Cut and garbled copies of the same
 * bytes must be refused with a FormatException or still read, and the Finder info attribute is
 * compared with what getfattr and setfattr see.
 */
#include "FilesTestSupport.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacFormats.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/ResourceFork.h"
#include "tests/support/TestSupport.h"

using namespace FilesTest;
using namespace MacFormats;

namespace {

// A resource file laid out by hand from the Resource Manager's published
// format: header, data (4-byte length, bytes), map with type list,
// reference lists and name list. Three resources:
//   'TEXT' 128 "Hello" attributes 0x20, data "Hi there"
//   'TEXT' 129 (no name), empty data
//   'icns' -16455 "Ic", data 01 02 03
QByteArray handMadeResourceFile() {
    // The references in the map point into this block, counted from its start: "Hi there" is at 0
    // and takes 4 + 8 = 12 bytes, the empty resource at 12 is only its 4-byte length, and the icns
    // data is at 16. That makes 23 bytes, so the map starts at 256 + 23 = 279.
    QByteArray data = be32(8) + "Hi there" + be32(0) + be32(3) + QByteArray("\x01\x02\x03", 3);
    const quint32 dataOffset = 256, dataLength = data.size();
    const quint32 mapOffset = dataOffset + dataLength;
    QByteArray map;
    map += QByteArray(16, '\0'); // header copy, patched below
    map += be32(0) + be16(0) + be16(0);
    map += be16(28); // type list
    map += be16(82); // name list = 28 + 2 + 2 * 8 + 3 * 12
    map += be16(1);  // two types
    // A type entry holds the number of its resources less one, then where its reference list
    // starts, counted from the type list. TEXT's list follows the type count and two 8-byte
    // entries, 2 + 2 * 8 = 18; the icns list comes after two 12-byte references, 18 + 24 = 42.
    map += "TEXT" + be16(1) + be16(18);
    map += "icns" + be16(0) + be16(42);
    map += be16(128) + be16(0) + QByteArray(1, '\x20') + be24(0) + be32(0);
    // 0xFFFF stands for "no name". Zero could not, because it is the offset of "Hello", the first
    // entry of the name list.
    map += be16(129) + be16(0xFFFF) + QByteArray(1, '\0') + be24(12) + be32(0);
    // The negative ID is stored as an unsigned 16-bit value, 65536 - 16455 = 49081. Its name is at
    // 6 because "Hello" takes a length byte and five letters.
    map += be16(static_cast<quint16>(-16455)) + be16(6) + QByteArray(1, '\0') + be24(16) + be32(0);
    map += pstr("Hello") + pstr("Ic");
    const QByteArray header =
        be32(dataOffset) + be32(mapOffset) + be32(dataLength) + be32(map.size());
    // The header holds the length of the finished map, 82 + 6 + 3 = 91 bytes, so it can be made
    // only now. Putting 16 bytes in place of 16 leaves the offsets inside the map valid.
    map.replace(0, 16, header);
    return header + QByteArray(240, '\0') + data + map;
}

QByteArray handMadeFinderInfo() {
    // FInfo: type, creator, flags (custom icon), location (v, h), folder;
    // FXInfo: 16 bytes.
    return QByteArray("JPEG8BIM") + be16(0x0400) + be16(10) + be16(20) + be16(0) +
           QByteArray(16, '\0');
}

// AppleDouble version 2 (RFC 1740): magic, version, 16-byte filler, entry
// count, descriptors (id, offset, length), then the entries.
QByteArray handMadeAppleDouble(const QByteArray &filler = QByteArray(16, '\0'),
                               quint32 version = 0x00020000, int finderInfoLength = 32) {
    const QByteArray rsrc = handMadeResourceFile();
    // A length below 32 makes no sense here; whatever goes beyond 32 is filled with zeros.
    QByteArray finder = handMadeFinderInfo() + QByteArray(finderInfoLength - 32, '\0');
    // Offsets count from the start of the file. The header takes 4 + 4 + 16 + 2 = 26 bytes and the
    // two descriptors 12 each, so Finder info is at 50 and the fork at 82, or at 50 + 3730 = 3780
    // with the long entry. This holds only if the filler is exactly 16 bytes, which is why the
    // names passed in are padded with spaces.
    const quint32 finderAt = 26 + 2 * 12;
    const quint32 rsrcAt = finderAt + finder.size();
    return be32(0x00051607) + be32(version) + filler + be16(2) + be32(9) + be32(finderAt) +
           be32(finder.size()) + be32(2) + be32(rsrcAt) + be32(rsrc.size()) + finder + rsrc;
}

void expectHandMadeResources(const std::vector<Resource> &res) {
    // Asserted before the indexing below, which would read past the end of a shorter vector. A
    // failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(Text::TextFromCode(res[0].Type), "TEXT");
    EXPECT_EQ(res[0].ID, 128);
    EXPECT_EQ(res[0].Name, "Hello");
    EXPECT_EQ(res[0].Attributes, 0x20);
    EXPECT_EQ(res[0].Data, "Hi there");
    EXPECT_EQ(res[1].ID, 129);
    EXPECT_EQ(res[1].Name, "");
    EXPECT_TRUE(res[1].Data.isEmpty());
    EXPECT_EQ(Text::TextFromCode(res[2].Type), "icns");
    EXPECT_EQ(res[2].ID, -16455);
    EXPECT_EQ(res[2].Name, "Ic");
    EXPECT_EQ(res[2].Data, QByteArray("\x01\x02\x03", 3));
}

// Reads the published layouts with Python, independently of our reader.
const char *kPythonReader = R"PY(
import struct, sys
d = open(sys.argv[1], 'rb').read()
magic, version, n = struct.unpack('>II16xH', d[:26])
assert magic == 0x00051607 and version == 0x00020000, 'header'
for i in range(n):
    eid, off, ln = struct.unpack('>III', d[26 + 12 * i: 38 + 12 * i])
    e = d[off:off + ln]
    assert len(e) == ln, 'entry'
    if eid == 9:
        t, c, fl = struct.unpack('>4s4sH', e[:10])
        print('finder', t.decode('mac_roman'), c.decode('mac_roman'), fl)
    if eid == 2:
        doff, moff, dlen, mlen = struct.unpack('>IIII', e[:16])
        m = e[moff:moff + mlen]
        assert m[:16] == e[:16] or m[:16] == bytes(16), 'map header copy'
        tl, nl = struct.unpack('>HH', m[24:28])
        ntypes = (struct.unpack('>H', m[tl:tl + 2])[0] + 1) & 0xFFFF
        for t in range(ntypes):
            typ, cnt, rl = struct.unpack('>4sHH', m[tl + 2 + 8 * t: tl + 10 + 8 * t])
            for r in range(cnt + 1):
                ref = m[tl + rl + 12 * r: tl + rl + 12 * r + 12]
                rid, noff, attr = struct.unpack('>hHB', ref[:5])
                dat = int.from_bytes(ref[5:8], 'big')
                size = struct.unpack('>I', e[doff + dat: doff + dat + 4])[0]
                body = e[doff + dat + 4: doff + dat + 4 + size]
                name = ''
                if noff != 0xFFFF:
                    l = m[nl + noff]
                    name = m[nl + noff + 1: nl + noff + 1 + l].decode('mac_roman')
                print('res', typ.decode('mac_roman'), rid, attr, name, body.hex())
)PY";

} // namespace

TEST(MacFormats, ReadsHandMadeResourceFileAndAppleDouble) {
    expectHandMadeResources(ParseResourceFile(handMadeResourceFile()));
    EXPECT_TRUE(LooksLikeResourceFile(handMadeResourceFile()));

    struct Variant {
        const char *what;
        QByteArray file;
    } variants[] = {
        {"version 2", handMadeAppleDouble()},
        // As the original system writes its companions: its name in the
        // filler and a Finder info entry longer than 32 bytes.
        {"original system", handMadeAppleDouble("Mac OS X        ", 0x00020000, 3730)},
        {"version 1", handMadeAppleDouble("Macintosh       ", 0x00010000)},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(v.what);
        auto ad = ParseAppleDouble(v.file);
        // An ASSERT, because the pointer is used right after it.
        ASSERT_NE(ad.Find(EntryFinderInfo), nullptr);
        auto info = ParseFinderInfo(ad.Find(EntryFinderInfo)->Data);
        EXPECT_EQ(Text::TextFromCode(info.Type), "JPEG");
        EXPECT_EQ(Text::TextFromCode(info.Creator), "8BIM");
        EXPECT_EQ(info.Flags, kHasCustomIcon);
        EXPECT_EQ(info.LocationV, 10);
        EXPECT_EQ(info.LocationH, 20);
        ASSERT_NE(ad.Find(EntryResourceFork), nullptr);
        expectHandMadeResources(ParseResourceFile(ad.Find(EntryResourceFork)->Data));
    }
}

TEST(MacFormats, CompanionFromTheOriginalSystemOpensThroughFolderItem) {
    Scratch s;
    writeFile(s.path("pic.jpg"), "\xFF\xD8\xFF");
    // Nothing is set on pic.jpg itself. The codes and the fork have to be found through the name,
    // in the file beside it that has "._" in front.
    writeFile(s.path("._pic.jpg"), handMadeAppleDouble("Mac OS X        ", 0x00020000, 3730));
    writeFile(s.path("Vignora preferences 3.0"), handMadeResourceFile()); // a plain resource file
    auto pic = s.item("pic.jpg");
    EXPECT_EQ(pic->MacType(), "JPEG"); // from the companion: no attribute here
    EXPECT_EQ(pic->MacCreator(), "8BIM");
    EXPECT_EQ(pic->FinderFlags(), kHasCustomIcon);
    EXPECT_EQ(pic->ResourceForkLength(), handMadeResourceFile().size());
    auto fork = pic->OpenResourceFork();
    ASSERT_FALSE(fork.IsNil());
    EXPECT_EQ(fork->StorageKind(), ResourceFork::Kind::Companion);
    EXPECT_EQ(fork->GetResource("TEXT", 128), "Hi there");
    // Resource indexes count from 0: with two TEXT resources, index 1 is ID 129 and index 2
    // already throws. Asking for an unknown ID is milder and gives empty data, as the 999 below
    // shows.
    EXPECT_EQ(fork->ResourceCount("TEXT"), 2);
    EXPECT_EQ(fork->ResourceID("TEXT", 1), 129);
    EXPECT_THROW(fork->ResourceID("TEXT", 2), OutOfBoundsException);
    // The stored name is "Ic", so this lookup succeeds only if case is ignored.
    EXPECT_EQ(fork->GetNamedResourceData("icns", "ic"), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(fork->Types(), (QStringList{"TEXT", "icns"}));
    fork->Close();

    auto old = s.item("Vignora preferences 3.0")->OpenResourceFork();
    ASSERT_FALSE(old.IsNil());
    EXPECT_EQ(old->StorageKind(), ResourceFork::Kind::Plain);
    EXPECT_EQ(old->GetResource("TEXT", 128), "Hi there");
    EXPECT_EQ(old->GetResource("TEXT", 999), "");
    // Written back in its own form: still a plain resource file, old and new
    // resources side by side.
    old->AddResource("added", "STR ", 1, "new");
    // The bytes on disk are looked at only after Close. The new resource must follow the three old
    // ones, at index 3, and the 0x20 attribute of the first must survive the rewriting.
    old->Close();
    const QByteArray rewritten = readFile(s.path("Vignora preferences 3.0"));
    EXPECT_TRUE(LooksLikeResourceFile(rewritten));
    auto back = ParseResourceFile(rewritten);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].Data, "added");
    EXPECT_EQ(back[0].Attributes, 0x20);

    // An ordinary data file has no fork.
    writeFile(s.path("plain.txt"), QByteArray(400, 'x'));
    // At 400 bytes the file is longer than the 370 bytes of the hand-made resource file, so it
    // cannot be turned down merely for being short. A missing file gives nil too, not an
    // exception.
    EXPECT_TRUE(s.item("plain.txt")->OpenResourceFork().IsNil());
    EXPECT_TRUE(s.item("missing")->OpenResourceFork().IsNil());
}

// Our own parser is left out of the main check on purpose: a mistake made the same way in reader
// and writer would cancel out there.
TEST(MacFormats, WhatWeWriteFollowsThePublishedLayouts) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    std::vector<Resource> res;
    res.push_back({Text::CodeFromText("DFLT"), 1, "Version", 0, "4.0"});
    // The length is given because the first byte is zero and would end a plain C string at once.
    // This resource also stands between the two DFLT ones, to show that the writer gathers
    // resources by type.
    res.push_back({Text::CodeFromText("ics#"), -4000, "", 0x20, QByteArray("\x00\xFF", 2)});
    res.push_back({Text::CodeFromText("DFLT"), 2, "Crème", 0, ""});
    AppleDoubleFile ad;
    FinderInfo info;
    info.Type = Text::CodeFromText("VgNp");
    info.Creator = Text::CodeFromText("VgNa");
    info.Flags = kHasCustomIcon;
    ad.Entries.push_back({EntryFinderInfo, BuildFinderInfo(info)});
    ad.Entries.push_back({EntryResourceFork, BuildResourceFile(res)});
    Scratch s;
    writeFile(s.path("._x"), BuildAppleDouble(ad));
    QByteArray out, err;
    ASSERT_EQ(TestSupport::Run("python3", {"-c", kPythonReader, s.path("._x")}, &out, &err), 0)
        << err.toStdString();
    // Both DFLT resources come first although ics# was added between them. "4.0" appears as hex
    // 342e30 and attribute 0x20 as 32. The double space in the last line is the empty name, and
    // the space after "Crème" is followed by empty data.
    EXPECT_EQ(QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts),
              (QStringList{"finder VgNp VgNa 1024", "res DFLT 1 0 Version 342e30",
                           "res DFLT 2 0 Crème ", "res ics# -4000 32  00ff"}));
    // The fork data starts where the Resource Manager puts it.
    QByteArray rsrc = BuildResourceFile(res);
    EXPECT_EQ(rsrc.left(4), be32(256));
    EXPECT_TRUE(LooksLikeResourceFile(rsrc));
}

TEST(MacFormats, GarbledInputFailsCleanly) {
    const QByteArray files[] = {handMadeAppleDouble(), handMadeResourceFile()};
    int failures = 0;
    for (const QByteArray &good : files) {
        // Decided once, from the good bytes. If it were asked of each damaged copy, a garbled
        // magic number would send the copy to the other parser.
        const bool isDouble = LooksLikeAppleDouble(good);
        auto parse = [&](const QByteArray &bytes) {
            if (isDouble) {
                auto ad = ParseAppleDouble(bytes);
                if (const auto *e = ad.Find(EntryResourceFork))
                    ParseResourceFile(e->Data);
                if (const auto *e = ad.Find(EntryFinderInfo))
                    ParseFinderInfo(e->Data);
            } else {
                ParseResourceFile(bytes);
            }
        };
        // Every truncation is refused with a FormatException.
        for (int length = 0; length < good.size(); ++length) {
            // Both files end exactly where their last stated length ends, so even a cut of one
            // byte, 451 of 452 for the AppleDouble file, leaves something incomplete.
            EXPECT_THROW(parse(good.left(length)), FormatException) << "length " << length;
        }
        // Every single garbled byte either still reads or is refused; nothing
        // else may happen (the sanitizer build checks for reads outside).
        for (int at = 0; at < good.size(); ++at) {
            // The masks flip all bits, the top bit and the lowest bit, so that a length or offset
            // becomes wildly wrong, very large or wrong by just one.
            for (char mask : {char(0xFF), char(0x80), char(0x01)}) {
                QByteArray bad = good;
                bad[at] = static_cast<char>(bad[at] ^ mask);
                try {
                    parse(bad);
                } catch (const FormatException &) {
                    ++failures;
                }
            }
        }
    }
    // Without this, a parser that accepted every garbled byte would pass the loop above.
    EXPECT_GT(failures, 0);
    // Counts and offsets at their largest point outside the data.
    QByteArray huge = be32(0x00051607) + be32(0x00020000) + QByteArray(16, '\0') + be16(0xFFFF);
    // 65,535 descriptors of 12 bytes are announced, but the file ends right after the count.
    EXPECT_THROW(ParseAppleDouble(huge), FormatException);
    QByteArray wide = be32(0x00051607) + be32(0x00020000) + QByteArray(16, '\0') + be16(1) +
                      be32(2) + be32(0xFFFFFFF0) + be32(0x20);
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, which lies within this 38-byte file. A
    // bounds check on the wrapped sum would let the entry through.
    EXPECT_THROW(ParseAppleDouble(wide), FormatException);
    EXPECT_THROW(ParseFinderInfo(QByteArray(31, '\0')), FormatException);
}

TEST(MacFormats, GarbledCompanionIsAFormatExceptionNotACrash) {
    Scratch s;
    writeFile(s.path("pic.jpg"), "x");
    // At 90 bytes the Finder info, bytes 50 to 81, is still whole, but only 8 bytes of the fork
    // are left. The companion is refused as a whole, so the type is not rescued from the intact
    // part.
    writeFile(s.path("._pic.jpg"), handMadeAppleDouble().left(90));
    auto pic = s.item("pic.jpg");
    EXPECT_THROW(pic->OpenResourceFork(), FormatException);
    EXPECT_EQ(pic->MacType(), ""); // the codes are simply unknown
}

TEST(MacFormats, FinderInfoAttributeAgreesWithGetfattrAndSetfattr) {
    Scratch s;
    if (!xattrsWork(s.dir.path()))
        GTEST_SKIP() << "this file system refuses extended attributes";
    if (!TestSupport::HasTool("getfattr") || !TestSupport::HasTool("setfattr"))
        GTEST_SKIP() << "attr tools missing";
    writeFile(s.path("page.html"), "<html>");
    auto page = s.item("page.html");
    ASSERT_TRUE(page->SetMacType("TEXT"));
    // The second setter must keep the four bytes written by the first, as the attribute holds both
    // codes in one 32-byte value.
    ASSERT_TRUE(page->SetMacCreator("MOSS"));
    QByteArray out;
    ASSERT_EQ(TestSupport::Run(
                  "getfattr",
                  {"--only-values", "-n", "user.com.apple.FinderInfo", s.path("page.html")}, &out),
              0);
    ASSERT_EQ(out.size(), 32);
    EXPECT_EQ(out.left(8), "TEXTMOSS");
    EXPECT_EQ(out.mid(8), QByteArray(24, '\0'));
    EXPECT_FALSE(QFile::exists(s.path("._page.html"))); // pages get no companion

    // Codes written by another tool read back; the other bytes are kept.
    QByteArray hex = "0x" + QByteArray("JPEG8BIM").toHex() + "0400" + QByteArray(44, '0');
    // The leading "0x" makes setfattr read the value as hex: 16 digits of codes, 4 of flags and 44
    // zeros are 64 digits, or 32 bytes.
    ASSERT_EQ(TestSupport::Run("setfattr", {"-n", "user.com.apple.FinderInfo", "-v",
                                            QString::fromLatin1(hex), s.path("page.html")}),
              0);
    // The item was made before the other tool wrote, so the codes have to come from the file and
    // not from what the item itself set earlier.
    EXPECT_EQ(page->MacType(), "JPEG");
    EXPECT_EQ(page->MacCreator(), "8BIM");
    ASSERT_TRUE(page->SetMacCreator("ttxt"));
    EXPECT_EQ(page->FinderFlags(), kHasCustomIcon);
    // Type, creator and flags are the only bytes not zero by now, so clearing all three leaves an
    // empty record.
    ASSERT_TRUE(page->SetMacType(""));
    ASSERT_TRUE(page->SetMacCreator(""));
    ASSERT_TRUE(page->SetFinderFlags(0));
    // All zeros: the attribute goes away.
    EXPECT_NE(TestSupport::Run("getfattr", {"--only-values", "-n", "user.com.apple.FinderInfo",
                                            s.path("page.html")}),
              0);
}
