// The property-list file: reading the store's own dialect and what other
// writers produce, the layout of a saved file, binary files, and input that
// is broken, cut short, nested without end or too large.
#include "framework/core/Date.h"
#include "plist/PlistBinary.h"
#include "tests/plist/PlistTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace PlistTest;

namespace {

// Byte for byte the header a new file is saved with, up to and including the line that opens the
// root dictionary. Tests put entries between this and kTail to get a whole file, and compare saved
// files with the same sum.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                         "<plist version=\"1.0\">\n<dict>\n";
const QByteArray kTail = "</dict>\n</plist>\n";

// A fresh folder for one test or one case. It is removed with its contents when the object goes,
// so no case can find the files of another.
struct Dir {
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

// The body holds key and value pairs alone, since kHead has already opened the root dictionary.
// The file has to be on disk first because the constructor reads it.
std::unique_ptr<plist> LoadBody(const Dir &d, const QByteArray &body) {
    const QString path = d.Path("body.plist");
    WriteFile(path, kHead + body + kTail);
    return std::make_unique<plist>(path);
}

// A binary property list of depth nested arrays under the key "k", written
// by hand, so that no library is asked to build it.
QByteArray DeepBinary(int depth, bool cycle) {
    // Object 0 is the root dictionary, object 1 its key and objects 2 to depth + 1 the arrays,
    // each holding the next. With cycle set the innermost array holds object 2 again, so a reader
    // that follows references without a limit would never come to an end.
    QByteArray out("bplist00");
    QList<quint32> offsets;
    auto ref = [&](quint32 r) {
        // References and offsets are written big-endian in four bytes; the two size bytes in the
        // trailer must agree with this.
        for (int s = 24; s >= 0; s -= 8)
            out.append(char((r >> s) & 0xFF));
    };
    const int objects = depth + 2;
    offsets << out.size();
    out.append(char(0xD1)); // dict of one pair: key 1, value 2
    ref(1);
    ref(2);
    offsets << out.size();
    out.append(char(0x51));
    out.append('k');
    for (int i = 0; i < depth; ++i) {
        // The offset has to be noted before the object's first byte is appended, and in object
        // order, because the table is looked up by object number.
        offsets << out.size();
        if (i == depth - 1 && !cycle) {
            out.append(char(0xA0));
        } else {
            out.append(char(0xA1));
            // Array i is object i + 2, so its element is object i + 3. For a depth of 3 the arrays
            // are objects 2, 3 and 4: 2 holds 3, 3 holds 4, and 4 is either empty or, in a cycle,
            // holds 2.
            ref(cycle && i == depth - 1 ? 2 : quint32(i + 3));
        }
    }
    // Taken after the last object and before the first table entry, as the trailer must give the
    // place where the table starts.
    const quint64 table = out.size();
    for (quint32 o : offsets)
        ref(o);
    // The trailer is 32 bytes: six zeros, the size of an offset, the size of a reference, then
    // object count, number of the top object and table position in eight bytes each.
    out.append(QByteArray(6, '\0'));
    out.append(char(4));
    out.append(char(4));
    auto big8 = [&](quint64 v) {
        for (int s = 56; s >= 0; s -= 8)
            out.append(char((v >> s) & 0xFF));
    };
    big8(objects);
    big8(0);
    big8(table);
    return out;
}

} // namespace

TEST(PlistFile, NewFileLayout) {
    Dir d;
    const QString path = d.Path("new.plist");
    {
        plist p(path);
        // A missing file is reported as an error, yet the object has an empty root and can be
        // filled and saved at once.
        EXPECT_TRUE(p.error);
        EXPECT_EQ(p.errorMessage,
                  QFileInfo(path).absoluteFilePath() + QStringLiteral(" does not exist"));
        EXPECT_EQ(p.root->count(), 0);
        EXPECT_FALSE(QFileInfo::exists(path));
        p.Save();
        // An empty root is still written as an opening and a closing line, because its opening
        // line belongs to the header. Nested empty containers take the short form, as Favorites
        // does below.
        EXPECT_EQ(ReadFile(path), kHead + kTail);
    }
    plist p(path);
    EXPECT_FALSE(p.error);
    p.root->SetInteger(QStringLiteral("version"), 4);
    p.root->SetBoolean(QStringLiteral("ShowSettingsWindow"), true);
    p.root->SetString(QStringLiteral("SelectedSettingsName"), QStringLiteral("Night <blue> & day"));
    // Looking up a child that does not exist adds it as a dictionary, so Geometry needs no
    // AddChild first.
    p.root->child(QStringLiteral("Geometry"))->SetInteger(QStringLiteral("Top"), 44);
    p.root->AddArray(QStringLiteral("Last documents"));
    p.root->child(QStringLiteral("Last documents"))->AppendString(QStringLiteral("/home/me/Trip"));
    p.root->AddArray(QStringLiteral("Favorites"));
    p.root->SetData(QStringLiteral("Mark"), QStringLiteral("AAECAw=="));
    p.root->SetDate(
        QStringLiteral("Saved"),
        MakeRef<Date>(Date::FromQDateTime(QDateTime(QDate(2008, 3, 14), QTime(9, 5), Qt::UTC))));
    p.root->SetString(QStringLiteral("Caption"), QStringLiteral("one\ntwo"));
    p.root->SetInteger(QStringLiteral("Zero"), 0);
    p.Save();
    // Entries come out in the order they were added, not sorted, with one tab for each level. A
    // line break inside a string is written as it is, without indentation, since any added tab
    // would become part of the value.
    EXPECT_EQ(ReadFile(path), kHead +
                                  "\t<key>version</key>\n\t<integer>4</integer>\n"
                                  "\t<key>ShowSettingsWindow</key>\n\t<true/>\n"
                                  "\t<key>SelectedSettingsName</key>\n"
                                  "\t<string>Night &lt;blue&gt; &amp; day</string>\n"
                                  "\t<key>Geometry</key>\n\t<dict>\n"
                                  "\t\t<key>Top</key>\n\t\t<integer>44</integer>\n\t</dict>\n"
                                  "\t<key>Last documents</key>\n\t<array>\n"
                                  "\t\t<string>/home/me/Trip</string>\n\t</array>\n"
                                  "\t<key>Favorites</key>\n\t<array/>\n"
                                  "\t<key>Mark</key>\n\t<data>\n\tAAECAw==\n\t</data>\n"
                                  "\t<key>Saved</key>\n\t<date>2008-03-14T09:05:00Z</date>\n"
                                  "\t<key>Caption</key>\n\t<string>one\ntwo</string>\n"
                                  "\t<key>Zero</key>\n\t<integer>0</integer>\n" +
                                  kTail);

    // Our own output loads and saves to the same bytes.
    const QByteArray first = ReadFile(path);
    plist again(path);
    EXPECT_FALSE(again.error);
    again.Save();
    EXPECT_EQ(ReadFile(path), first);
}

TEST(PlistFile, HeaderLinesAreKeptAndTheTailDropped) {
    Dir d;
    const QString path = d.Path("h.plist");
    WriteFile(path,
              "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<plist version=\"1.0\">\n"
              "<dict>\n\t<key>a</key>\n\t<string>b</string>\n</dict>\n</plist>\ntrailing junk\n");
    plist p(path);
    EXPECT_FALSE(p.error);
    // The line that opens the root dictionary counts as the last header line, after the
    // declaration, the comment and the plist tag.
    EXPECT_EQ(p.Headers().size(), 4);
    p.Save();
    // The hand-made header survives as it was read instead of being replaced by the standard one,
    // while the text after the closing plist tag is gone.
    EXPECT_EQ(ReadFile(path),
              "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<plist version=\"1.0\">\n"
              "<dict>\n\t<key>a</key>\n\t<string>b</string>\n</dict>\n</plist>\n");

    // "<dict>" as the first line: the only header line.
    WriteFile(path, "<dict>\n<key>x</key><integer>1</integer>\n</dict>\n");
    plist q(path);
    EXPECT_EQ(q.Headers(), QStringList{QStringLiteral("<dict>")});
    EXPECT_EQ(q.root->GetInteger(QStringLiteral("x")), 1);
}

// One body for LoadBody and the check to run on the root it produces. The name is put into the
// trace, so a failure inside the check tells which case it came from.
struct ReadCase {
    const char *name;
    const char *body;
    std::function<void(plistDict &)> check;
};

TEST(PlistFile, ReaderCases) {
    const ReadCase cases[] = {
        {"two lines", "<key>brows</key>\n<string>Safari</string>\n",
         [](plistDict &r) {
             EXPECT_EQ(r.GetString(QStringLiteral("brows")), QStringLiteral("Safari"));
         }},
        {"one line, deep tabs", "\t\t\t<key>brows</key><string>Safari</string>\n",
         [](plistDict &r) {
             EXPECT_EQ(r.GetString(QStringLiteral("brows")), QStringLiteral("Safari"));
         }},
        {"numbers and booleans",
         "<key>i</key>\n<integer>-12</integer>\n<key>r</key>\n<real>0.75</real>\n"
         "<key>t</key>\n<true/>\n<key>f</key>\n<false/>\n",
         [](plistDict &r) {
             EXPECT_EQ(r.GetType(QStringLiteral("i")), QStringLiteral("integer"));
             EXPECT_EQ(r.GetInteger(QStringLiteral("i")), -12);
             // Read as raw text to show that the reader keeps the spelling of a real and does not
             // format it anew.
             EXPECT_EQ(r.values.Lookup(QStringLiteral("r")), QStringLiteral("0.75"));
             EXPECT_TRUE(r.GetBoolean(QStringLiteral("t")));
             EXPECT_FALSE(r.GetBoolean(QStringLiteral("f")));
         }},
        {"entities", "<key>a&amp;b</key><string>&lt;x&gt; &amp; R&D &#x263A;&#233;</string>\n",
         [](plistDict &r) {
             // The bare ampersand in "R&D" starts no known entity and stays, while both number
             // forms are decoded: hexadecimal 263A, and decimal 233, which is E9 in hexadecimal.
             EXPECT_EQ(r.GetString(QStringLiteral("a&b")),
                       QStringLiteral("<x> & R&D \u263A\u00E9"));
         }},
        {"multi-line string",
         "<key>s</key>\n<string>one\n\ttwo</string>\n<key>t</key>\n<string>x\n</string>\n",
         [](plistDict &r) {
             EXPECT_EQ(r.GetString(QStringLiteral("s")), QStringLiteral("one\n\ttwo"));
             // The line break before the closing tag belongs to the string, so the reader must not
             // trim the end of a value.
             EXPECT_EQ(r.GetString(QStringLiteral("t")), QStringLiteral("x\n"));
         }},
        {"data over lines", "<key>d</key>\n<data>\n\t\tAAEC\n\t\tAw==\n</data>\n",
         [](plistDict &r) {
             EXPECT_EQ(r.GetType(QStringLiteral("d")), QStringLiteral("data"));
             // White space inside data carries no meaning, so the lines "AAEC" and "Aw==" are
             // joined without it.
             EXPECT_EQ(r.GetData(QStringLiteral("d")), QStringLiteral("AAECAw=="));
         }},
        {"self-closing values",
         "<key>s</key><string/>\n<key>i</key><integer/>\n<key>after</key><string>read</string>\n",
         [](plistDict &r) {
             EXPECT_EQ(r.GetType(QStringLiteral("s")), QStringLiteral("string"));
             EXPECT_EQ(r.GetString(QStringLiteral("s")), QString());
             // The default of 9 would come back if the entry were missing, so 0 proves that the
             // empty element was stored as an integer.
             EXPECT_EQ(r.GetInteger(QStringLiteral("i"), 9), 0);
             EXPECT_EQ(r.GetString(QStringLiteral("after")), QStringLiteral("read"));
         }},
        {"empty containers",
         "<key>Favorites</key>\n<array/>\n<key>E</key>\n<dict/>\n<key>z</key><true/>\n",
         [](plistDict &r) {
             EXPECT_TRUE(r.child(QStringLiteral("Favorites"))->isArray);
             EXPECT_EQ(r.child(QStringLiteral("E"))->count(), 0);
             // Without a default the getter answers true for a missing key, so false is passed to
             // make sure the true comes from the file.
             EXPECT_TRUE(r.GetBoolean(QStringLiteral("z"), false));
         }},
        {"arrays and their elements",
         "<key>Last documents</key>\n<array>\n<string>a</string>\n<string>b</string>\n</array>\n"
         "<key>dicts</key><array><dict><key>n</key><integer>0</integer></dict><dict/></array>"
         "<key>next</key><integer>5</integer>",
         [](plistDict &r) {
             const Ref<plistDict> docs = r.child(QStringLiteral("Last documents"));
             EXPECT_EQ(docs->count(), 2);
             EXPECT_EQ(docs->GetString(QStringLiteral("1")), QStringLiteral("b"));
             // The second element is an empty dictionary, and it must still take its position as
             // its name. A reader that dropped it would leave nothing at index 1.
             EXPECT_EQ(r.child(QStringLiteral("dicts"))->index(1)->name, QStringLiteral("1"));
             // This key follows the closing array tag on the same line, so it is found only if the
             // reader returns to the right level in the middle of a line.
             EXPECT_EQ(r.GetInteger(QStringLiteral("next")), 5);
         }},
        {"comments, CDATA and a repeated key",
         "<!-- <key>no</key> -->\n<key>c</key><string><![CDATA[a<b>&amp;]]></string>\n"
         "<key>k</key><dict><key>x</key><true/></dict>\n<key>k</key><dict><key>y</key><true/></"
         "dict>\n",
         [](plistDict &r) {
             EXPECT_FALSE(r.Exists(QStringLiteral("no")));
             // Inside CDATA neither tags nor entities are interpreted, so "&amp;" stays five
             // characters long.
             EXPECT_EQ(r.GetString(QStringLiteral("c")), QStringLiteral("a<b>&amp;"));
             // The later dictionary replaces the earlier one as a whole; the two are not merged,
             // and x is gone.
             EXPECT_TRUE(r.child(QStringLiteral("k"))->Exists(QStringLiteral("y")));
             EXPECT_FALSE(r.child(QStringLiteral("k"))->Exists(QStringLiteral("x")));
         }},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        Dir d;
        auto p = LoadBody(d, c.body);
        EXPECT_FALSE(p->error) << p->errorMessage.toStdString();
        c.check(*p->root);
    }
}

TEST(PlistFile, TwoFileConstructorReadsTheDefault) {
    Dir d;
    const QString file = d.Path("mine.plist");
    const QString defaults = d.Path("defaults.plist");
    const QByteArray original = kHead + "\t<key>k</key>\n\t<string>v</string>\n" + kTail;
    WriteFile(defaults, original);
    // The first path does not exist yet, so the tree is filled from the second. Saving goes to the
    // first path, and the defaults keep their bytes.
    plist p(file, defaults);
    EXPECT_EQ(p.root->GetString(QStringLiteral("k")), QStringLiteral("v"));
    p.root->SetString(QStringLiteral("k"), QStringLiteral("changed"));
    p.Save();
    EXPECT_EQ(ReadFile(defaults), original);
    EXPECT_TRUE(ReadFile(file).contains("changed"));

    plist neither(d.Path("a.plist"), d.Path("b.plist"));
    // When neither file exists the message names the second path, the last one tried.
    EXPECT_TRUE(neither.errorMessage.endsWith(QStringLiteral("b.plist does not exist")));
    EXPECT_THROW(plist{QString()}, NilObjectException);
    EXPECT_THROW(plist{Ref<FolderItem>()}, NilObjectException);
}

TEST(PlistFile, BinaryFileIsConvertedInProcess) {
    Dir d;
    const QString path = d.Path("prefs.plist");
    QByteArray binary;
    QString why;
    ASSERT_TRUE(
        PlistBinary::FromXml(kHead + "\t<key>k</key>\n\t<string>v</string>\n" + kTail, binary, why))
        << why.toStdString();
    WriteFile(path, binary);
    // A working copy left by an earlier run must be overwritten and not read as the current
    // content.
    WriteFile(path + QStringLiteral(" temp"), "left over");
    {
        plist p(path);
        EXPECT_FALSE(p.error);
        EXPECT_TRUE(p.isBinary);
        // For a binary file org keeps the path of the binary itself, while savePath names the XML
        // working copy beside it. A save has to end up in the first, though it passes through the
        // second.
        EXPECT_EQ(p.org, path);
        EXPECT_EQ(p.savePath, path + QStringLiteral(" temp"));
        EXPECT_TRUE(ReadFile(p.savePath).contains("<key>k</key>"));
        p.root->SetInteger(QStringLiteral("n"), 3);
        p.Save();
        EXPECT_TRUE(PlistBinary::IsBinary(ReadFile(path)));
        // A plain Save keeps the working copy for the next one; Save(true), used further down,
        // removes it.
        EXPECT_TRUE(QFileInfo::exists(p.savePath));

        // A conversion that fails leaves the binary file as it was.
        const QByteArray before = ReadFile(path);
        // Both maps are filled directly because no setter stores a type called "weird". The text
        // needs its type under the same key to count as an entry, and this type is what makes the
        // conversion fail.
        p.root->values.Set(QStringLiteral("odd"), QStringLiteral("x"));
        p.root->types.Set(QStringLiteral("odd"), QStringLiteral("weird"));
        p.Save();
        EXPECT_TRUE(p.error);
        EXPECT_TRUE(p.errorMessage.startsWith(QStringLiteral("Could not convert to binary")));
        EXPECT_EQ(ReadFile(path), before);
        // The tree still holds the odd entry after the failed save, so it must go before a
        // conversion can succeed again.
        p.root->Remove(QStringLiteral("odd"));
        p.Save(true);
        EXPECT_FALSE(QFileInfo::exists(p.savePath));
    }
    plist back(path);
    EXPECT_EQ(back.root->GetInteger(QStringLiteral("n")), 3);
    EXPECT_EQ(back.root->GetString(QStringLiteral("k")), QStringLiteral("v"));
}

// One damaged input. The content is a function, so the large inputs are built when their case
// runs, and a limit of 0 stands for the usual size limit.
struct BadCase {
    const char *name;
    std::function<QByteArray()> content;
    qint64 limit;
    int recovered; // entries that must survive in the tree
};

TEST(PlistFile, BadInputIsRecordedAndNothingIsLost) {
    const QByteArray good = kHead +
                            "\t<key>a</key>\n\t<string>kept</string>\n"
                            "\t<key>list</key>\n\t<array>\n\t\t<string>x</string>\n\t</array>\n" +
                            kTail;
    // A cut after "ke" leaves a value unfinished, so that entry is dropped and 0 remain. A cut
    // inside the array keeps the finished entry "a" and the array begun so far, which makes 2. A
    // cut before the closing tags loses no entry, yet it is still recorded as an error.
    const BadCase cases[] = {
        {"cut inside a value", [&] { return good.left(good.indexOf("kept") + 2); }, 0, 0},
        {"cut inside the array", [&] { return good.left(good.indexOf("<string>x")); }, 0, 2},
        {"cut before the end", [&] { return good.left(good.indexOf("</dict>\n</plist>")); }, 0, 2},
        {"empty file", [] { return QByteArray(); }, 0, 0},
        {"not a property list", [] { return QByteArray("hello\nworld\n"); }, 0, 0},
        {"top array", [] { return QByteArray("<plist>\n<array>\n</array>\n</plist>\n"); }, 0, 0},
        {"deep XML nesting",
         [] {
             // As many closing as opening tags, so depth alone is wrong here. The key "k" survives
             // because the outer levels are kept and just the part below the depth limit is left
             // out.
             return kHead + "<key>k</key>\n" + QByteArray("<array>\n").repeated(100000) +
                    QByteArray("</array>\n").repeated(100000) + kTail;
         },
         0, 1},
        {"deep binary nesting", [] { return DeepBinary(100000, false); }, 0, 0},
        {"binary that refers to itself", [] { return DeepBinary(3, true); }, 0, 0},
        {"broken binary",
         [] { return QByteArray("bplist00\x01\x02garbage").leftJustified(64, 'x'); }, 0, 0},
        {"huge file", [&] { return good + QByteArray(4096, ' '); }, 1024, 0},
    };
    // The limit is a static member shared by all plist objects, so the huge-file case would affect
    // later loads if the old value were not put back.
    const qint64 oldLimit = plist::MaxFileSize;
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        Dir d;
        const QString path = d.Path("bad.plist");
        const QByteArray bytes = c.content();
        WriteFile(path, bytes);
        plist::MaxFileSize = c.limit ? c.limit : oldLimit;
        {
            plist p(path);
            EXPECT_TRUE(p.error);
            EXPECT_TRUE(p.LoadFailed());
            EXPECT_GE(p.root->count(), c.recovered);
            // Bounds the recovered tree, since code that walks it by recursion, such as TreeJson,
            // uses stack for each level.
            EXPECT_LE(p.root->Depth(), plistDict::MaxDepth);
            p.root->SetInteger(QStringLiteral("added"), 1);
            p.Save();
            ASSERT_FALSE(p.MovedAsidePath().isEmpty());
            // Saving over a file that could not be read in full first moves it aside. The user's
            // bytes therefore survive unchanged, even where the tree recovered little or nothing
            // of them.
            EXPECT_EQ(ReadFile(p.MovedAsidePath()), bytes);
        }
        plist::MaxFileSize = oldLimit;
        plist back(path);
        EXPECT_FALSE(back.error) << back.errorMessage.toStdString();
        EXPECT_EQ(back.root->GetInteger(QStringLiteral("added")), 1);
        // Exactly the recovered entries and the new one: the saved file is whole again, and
        // nothing half-read has slipped in.
        EXPECT_EQ(back.root->count(), c.recovered + 1);
    }
    plist::MaxFileSize = oldLimit;
}

TEST(PlistFile, UnwritableFolderLeavesTheFile) {
    Dir d;
    // A folder in the file's place is neither read nor moved nor replaced.
    const QString folder = d.Path("folder.plist");
    // The inner folder makes the outer one non-empty, so its presence afterwards shows that the
    // folder was neither moved nor replaced.
    QDir().mkpath(folder + QStringLiteral("/inside"));
    plist onFolder(folder);
    EXPECT_TRUE(onFolder.LoadFailed());
    onFolder.Save();
    EXPECT_EQ(onFolder.errorMessage, QStringLiteral("Could not open file for saving"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());

    // A file whose folder is missing cannot be created.
    plist missing(d.Path("no such folder/p.plist"));
    missing.root->SetString(QStringLiteral("k"), QStringLiteral("v"));
    missing.Save();
    EXPECT_EQ(missing.errorMessage, QStringLiteral("Could not open file for saving"));

    if (TestSupport::RanAsOrdinaryUser())
        return;
    const QString path = d.Path("p.plist");
    const QByteArray original = kHead + "\t<key>k</key>\n\t<string>v</string>\n" + kTail;
    WriteFile(path, original);
    plist p(path);
    p.root->SetString(QStringLiteral("k"), QStringLiteral("new"));
    // Without write permission on the folder no file can be created or renamed in it, although the
    // file itself stays writable. The save must report this and not fall back to writing over the
    // original.
    QFile::setPermissions(d.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    p.Save();
    // Put back before the checks, so that the temporary folder can be removed at the end.
    QFile::setPermissions(d.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(p.errorMessage, QStringLiteral("Could not open file for saving"));
    EXPECT_EQ(ReadFile(path), original);
}

// The preferences writer empties each list by removing element 0 while the
// list has elements, then stores the paths under "0", "1", ... A list that
// the file lacked was looked up first (which adds it); the writer must end
// and the list must come back as a list at every later start.
TEST(PlistFile, ListLookedUpWhileMissingCanBeEmptied) {
    Dir d;
    const QString path = d.Path("prefs.plist");
    const QString name = QStringLiteral("Last documents");
    // The first run starts without a file, and the next two load what the run before saved.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        plist p(path);
        EXPECT_EQ(p.root->child(name)->count(), run == 0 ? 0 : 2); // reading
        if (!p.root->Exists(name))
            p.root->AddArray(name);
        // Bounds the loop, so that a removal that does not shorten the list ends in a failed
        // assertion and not in a hang. Two elements take two rounds.
        int guard = 0;
        while (p.root->child(name)->count() >= 1 && guard++ < 100)
            p.root->child(name)->Remove(0);
        ASSERT_LT(guard, 100) << "the list could not be emptied";
        p.root->child(name)->SetString(QStringLiteral("0"), QStringLiteral("/home/me/a"));
        p.root->child(name)->SetString(QStringLiteral("1"), QStringLiteral("/home/me/b"));
        p.Save();
        // In the first run the node came from a lookup, which makes a dictionary. After storing
        // "0" and "1" and saving, it must have become an array in memory too, not just in the
        // file.
        EXPECT_TRUE(p.root->child(name)->isArray);
    }
    EXPECT_TRUE(ReadFile(path).contains("<array>\n\t\t<string>/home/me/a</string>"));

    // Looked up and never filled, it is saved as the empty list it stands for.
    plist q(d.Path("other.plist"));
    q.root->child(QStringLiteral("Favorites"));
    q.Save();
    EXPECT_TRUE(ReadFile(d.Path("other.plist")).contains("<key>Favorites</key>\n\t<array/>"));
}
