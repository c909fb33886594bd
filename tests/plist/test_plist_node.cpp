// The property-list tree in memory: typed values, children and arrays, the
// key cursor, search, moving and the control-state helpers.
#include "framework/core/Date.h"
#include "tests/plist/PlistTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A store on a file that does not exist: an empty tree whose nodes record
// their errors in it.
struct Store {
    // Members are destroyed in reverse order, so the folder outlasts the plist object that refers
    // to a path inside it.
    QTemporaryDir dir;
    std::unique_ptr<plist> file;
    Ref<plistDict> root;
    Store() {
        file = std::make_unique<plist>(dir.filePath(QStringLiteral("p.plist")));
        root = file->root;
    }
    // Not empty at the start, because opening a missing file is itself recorded as an error. It
    // clears with the first setter that stores something.
    QString Error() const { return file->error ? file->errorMessage : QString(); }
};

// Calls StripAll from inside a derived class, to give the tests a way to reach it.
class Strip : public plistDict {
  public:
    static QString Do(const QString &s) { return StripAll(s); }
};

} // namespace

TEST(PlistNode, NewNodeAndLookups) {
    plistDict node;
    // A node made outside a tree is set up by calling Constructor() by hand, and it has no file to
    // report errors to.
    node.Constructor();
    EXPECT_EQ(node.count(), 0);
    EXPECT_FALSE(node.Exists(QStringLiteral("x")));
    // A position that does not exist gives a nil reference, while asking for the type of a missing
    // key throws. Callers have to ask Exists before GetType.
    EXPECT_TRUE(node.index(0).IsNil());
    EXPECT_THROW(node.GetType(QStringLiteral("x")), OutOfBoundsException);

    Store s;
    s.root->SetString(QStringLiteral("a"), QStringLiteral("1"));
    s.root->SetInteger(QStringLiteral("b"), 2);
    s.root->SetBoolean(QStringLiteral("c"), true);
    s.root->AddArray(QStringLiteral("list"));
    EXPECT_EQ(s.root->count(), 4);
    // Keys match without regard to letter case.
    EXPECT_TRUE(s.root->Exists(QStringLiteral("LIST")));
    EXPECT_EQ(s.root->GetString(QStringLiteral("A")), QStringLiteral("1"));

    const Ref<plistDict> list = s.root->child(QStringLiteral("list"));
    list->AppendString(QStringLiteral("s"));
    list->AppendString(QStringLiteral("t"));
    list->AppendDict();
    // index() hands out containers alone: position 2 holds a dictionary, while position 1 holds a
    // string and gives nil although the element exists.
    EXPECT_FALSE(list->index(2).IsNil());
    EXPECT_TRUE(list->index(1).IsNil());

    EXPECT_EQ(Strip::Do(QStringLiteral("\t\t<key>k</key>")), QStringLiteral("<key>k</key>"));
    // Leading tabs are removed but leading spaces are not, so a line indented with spaces keeps
    // them.
    EXPECT_EQ(Strip::Do(QStringLiteral("  <key>")), QStringLiteral("  <key>"));
    EXPECT_EQ(Strip::Do(QStringLiteral("\t\t\t")), QString());
}

TEST(PlistNode, GettersStoreTheirDefaults) {
    Store s;
    plistDict &r = *s.root;
    // Reading a missing key stores the default under it. That is why the second call, with another
    // default, still gets the first one, and why merely reading can change what is saved later.
    EXPECT_EQ(r.GetValue(QStringLiteral("brows"), QStringLiteral("Safari")),
              QStringLiteral("Safari"));
    EXPECT_EQ(r.GetValue(QStringLiteral("brows"), QStringLiteral("Other")),
              QStringLiteral("Safari"));
    EXPECT_EQ(r.GetType(QStringLiteral("brows")), QStringLiteral("string"));

    // With no default given, a missing boolean reads as true, and that true is then stored.
    EXPECT_TRUE(r.GetBoolean(QStringLiteral("flagA")));
    EXPECT_EQ(r.values.Lookup(QStringLiteral("flagA")), QStringLiteral("true"));
    EXPECT_FALSE(r.GetBoolean(QStringLiteral("flagB"), false));
    EXPECT_EQ(r.GetType(QStringLiteral("flagB")), QStringLiteral("boolean"));

    EXPECT_EQ(r.GetInteger(QStringLiteral("n"), 5), 5);
    EXPECT_EQ(r.GetType(QStringLiteral("n")), QStringLiteral("integer"));
    EXPECT_DOUBLE_EQ(r.GetDouble(QStringLiteral("d"), 2.5), 2.5);
    EXPECT_EQ(r.GetType(QStringLiteral("d")), QStringLiteral("real"));

    // A later setter of another type is refused and leaves the entry.
    r.SetInteger(QStringLiteral("d"), 7);
    EXPECT_EQ(s.Error(), QStringLiteral("Type Mismatch: d is a real"));
    EXPECT_EQ(r.values.Lookup(QStringLiteral("d")), QStringLiteral("2.5"));
    r.SetString(QStringLiteral("n"), QStringLiteral("x"));
    EXPECT_EQ(s.Error(), QStringLiteral("Type Mismatch: n is a integer"));
    // A setter that stores clears the error.
    r.SetInteger(QStringLiteral("n"), 6);
    EXPECT_FALSE(s.file->error);
}

// A setter call and what it must leave behind: the type name and the raw text that would go into
// the file.
struct TextCase {
    const char *name;
    std::function<void(plistDict &)> set;
    const char *key;
    const char *type;
    const char *text;
};

TEST(PlistNode, SettersStoreTheseTexts) {
    // Holds the default locale so that it can be put back at the end. German writes 1.5 as "1,5",
    // which would show at once in the stored text.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German)); // reals never follow the locale
    const TextCase cases[] = {
        {"negative", [](plistDict &r) { r.SetInteger(QStringLiteral("k"), -7); }, "k", "integer",
         "-7"},
        {"rounded", [](plistDict &r) { r.SetInteger(QStringLiteral("k"), 2.6); }, "k", "integer",
         "3"},
        {"zero", [](plistDict &r) { r.SetInteger(QStringLiteral("k"), 0); }, "k", "integer", "0"},
        {"real", [](plistDict &r) { r.SetDouble(QStringLiteral("k"), 1.5); }, "k", "real", "1.5"},
        {"tenth", [](plistDict &r) { r.SetReal(QStringLiteral("k"), 0.1); }, "k", "real", "0.1"},
        {"false", [](plistDict &r) { r.SetBoolean(QStringLiteral("k"), false); }, "k", "boolean",
         "false"},
        {"data", [](plistDict &r) { r.SetData(QStringLiteral("k"), QStringLiteral("AAECAw==")); },
         "k", "data", "AAECAw=="},
        {"colour", [](plistDict &r) { r.SetColor(QStringLiteral("k"), Color(1, 2, 3)); }, "k",
         "string", "010203"},
        {"white", [](plistDict &r) { r.SetColor(QStringLiteral("k"), Color(255, 255, 255)); }, "k",
         "string", "FFFFFF"},
    };
    for (const TextCase &c : cases) {
        // A new store for each case, because all of them use the key "k" and a setter of another
        // type would be refused on an entry that is already there.
        Store s;
        c.set(*s.root);
        EXPECT_EQ(s.root->GetType(c.key), QString::fromLatin1(c.type)) << c.name;
        // Doubles given to SetInteger are rounded to the nearest whole number, so 2.6 is stored as
        // "3". Colours become two upper-case hexadecimal digits per channel, with leading zeros:
        // 1, 2, 3 gives "010203".
        EXPECT_EQ(s.root->values.Lookup(c.key), QString::fromLatin1(c.text)) << c.name;
    }
    QLocale::setDefault(before);
}

TEST(PlistNode, GettersAcrossTypes) {
    Store s;
    plistDict &r = *s.root;
    r.SetBoolean(QStringLiteral("b"), true);
    EXPECT_EQ(r.GetString(QStringLiteral("b")), QStringLiteral("true"));
    // The string getter hands out a boolean's text, but the integer getter does not turn true into
    // 1.
    EXPECT_EQ(r.GetInteger(QStringLiteral("b")), 0);

    r.AddChild(QStringLiteral("sub"));
    // A container has no text of its own, so the text getter reports it as missing, while the
    // integer getter reports its type.
    EXPECT_EQ(r.GetValue(QStringLiteral("sub")), QString());
    EXPECT_EQ(s.Error(), QStringLiteral("Key sub does not exist"));
    EXPECT_EQ(r.GetInteger(QStringLiteral("sub")), 0);
    EXPECT_EQ(s.Error(), QStringLiteral("Illegal Type: sub is a dict"));
    EXPECT_TRUE(r.GetDate(QStringLiteral("sub")).IsNil());

    r.SetDate(QStringLiteral("when"), MakeRef<Date>(2009, 1, 5, 0, 0, 7));
    // A date read as a real gives -1, unlike the 0 that GetInteger gives for a type it cannot use.
    EXPECT_DOUBLE_EQ(r.GetDouble(QStringLiteral("when")), -1);
    EXPECT_EQ(s.Error(), QStringLiteral("Type Mismatch: when is a date"));
    // On a type mismatch the answer is false, although the same call on a missing key would answer
    // true.
    EXPECT_FALSE(r.GetBoolean(QStringLiteral("when")));
    EXPECT_EQ(s.Error(), QStringLiteral("Type Mismatch: when is a date"));

    // SetData replaces an entry of any type, a child dictionary included.
    r.SetData(QStringLiteral("sub"), QStringLiteral("AA=="));
    EXPECT_EQ(r.GetType(QStringLiteral("sub")), QStringLiteral("data"));

    // A node without a file records nothing and still answers.
    plistDict loose;
    loose.Constructor();
    loose.SetError(true, QStringLiteral("x"));
    EXPECT_EQ(loose.GetValue(QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    // The nil date is noticed before anything is stored, so the key is not left behind half made.
    EXPECT_THROW(loose.SetDate(QStringLiteral("k2"), Ref<Date>()), NilObjectException);
    EXPECT_FALSE(loose.Exists(QStringLiteral("k2")));
}

TEST(PlistNode, NumbersReadFromTheirText) {
    // The longest number at the start of the text counts, after any spaces, so "2.9kg" reads as
    // 2.9 and "abc" as 0. The integer getter cuts towards zero, giving 2 here, whereas SetInteger
    // rounds. A real too large for a double reads as 0, and an integer beyond 32 bits stops at
    // 2147483647.
    const struct {
        const char *text;
        double real;
        int integer;
    } cases[] = {
        {"1.5", 1.5, 1},     {"  -0.25", -0.25, 0},
        {"1e3", 1000, 1000}, {"2.9kg", 2.9, 2},
        {"abc", 0, 0},       {"", 0, 0},
        {"-7", -7, -7},      {".5", 0.5, 0},
        {"1e400", 0, 0},     {"99999999999", 99999999999.0, 2147483647},
    };
    Store s;
    for (const auto &c : cases) {
        // The maps are written directly, since a setter would format the number and the odd texts
        // would never reach the getters.
        s.root->values.Set(QStringLiteral("r"), QString::fromLatin1(c.text));
        s.root->types.Set(QStringLiteral("r"), QStringLiteral("real"));
        EXPECT_DOUBLE_EQ(s.root->GetDouble(QStringLiteral("r")), c.real) << c.text;
        EXPECT_EQ(s.root->GetInteger(QStringLiteral("r")), c.integer) << c.text;
    }
}

TEST(PlistNode, DatesAreStoredInUtc) {
    // A zone half an hour off any whole-hour zone, so local fields written
    // as if they were UTC would show.
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // In this notation a minus sign means east of Greenwich, so local time is UTC plus 5:30. The C
    // library picks up the change when tzset is called.
    qputenv("TZ", "XST-05:30");
    tzset();
    // Puts the zone back when the test ends, also when the assertion below leaves it early. The
    // flag is needed because an unset and an empty variable both read as empty bytes.
    struct Restore {
        QByteArray tz;
        bool had;
        ~Restore() {
            if (had)
                qputenv("TZ", tz);
            else
                qunsetenv("TZ");
            tzset();
        }
    } restore{oldTz, hadTz};
    Store s;
    // 5 January 2009 00:00:07 UTC, whatever the local time zone is.
    const QDateTime utc(QDate(2009, 1, 5), QTime(0, 0, 7), Qt::UTC);
    s.root->SetDate(QStringLiteral("when"), MakeRef<Date>(Date::FromQDateTime(utc)));
    EXPECT_EQ(s.root->values.Lookup(QStringLiteral("when")),
              QStringLiteral("2009-01-05T00:00:07Z"));
    const Ref<Date> back = s.root->GetDate(QStringLiteral("when"));
    ASSERT_FALSE(back.IsNil());
    EXPECT_EQ(back->ToQDateTime().toUTC(), utc);
    // Midnight UTC plus 5:30 is 05:30 local time. The stored text and the fields of the returned
    // object therefore differ, though both mean the same moment.
    EXPECT_EQ(back->Hour(), 5); // handed over in local time
    EXPECT_EQ(back->Minute(), 30);

    // Text written elsewhere in UTC reads as that moment.
    s.root->values.Set(QStringLiteral("when"), QStringLiteral("2008-03-14T09:05:00Z"));
    EXPECT_EQ(s.root->GetDate(QStringLiteral("when"))->ToQDateTime().toUTC(),
              QDateTime(QDate(2008, 3, 14), QTime(9, 5), Qt::UTC));

    s.root->values.Set(QStringLiteral("when"), QString());
    // Text that is no date still yields an object, so the caller has to look at the error and not
    // at IsNil to notice it.
    EXPECT_FALSE(s.root->GetDate(QStringLiteral("when")).IsNil());
    EXPECT_EQ(s.Error(), QStringLiteral("Could not create date object from when()"));
}

TEST(PlistNode, ArraysAppendAndRemove) {
    Store s;
    s.root->AddArray(QStringLiteral("a"));
    const Ref<plistDict> a = s.root->child(QStringLiteral("a"));
    a->AppendString(QStringLiteral("a"));
    a->AppendString(QStringLiteral("b"));
    a->AppendString(QStringLiteral("c"));
    a->AppendDouble(1.5);
    // indexOf is the position of the element appended last, so after four appends it is 3.
    EXPECT_EQ(a->indexOf, 3);
    EXPECT_EQ(a->GetType(QStringLiteral("3")), QStringLiteral("real"));

    a->Remove(0);
    // The elements behind the removed one move down and are renamed: "b" goes from 1 to 0, "c"
    // from 2 to 1 and the real from 3 to 2.
    EXPECT_EQ(a->count(), 3);
    EXPECT_EQ(a->GetString(QStringLiteral("0")), QStringLiteral("b"));
    EXPECT_EQ(a->GetString(QStringLiteral("1")), QStringLiteral("c"));
    // -1 lies below the range, and 3 equals the count and is thus one past the last element. Both
    // are refused and the array stays as it is.
    for (int bad : {-1, 3}) {
        a->Remove(bad);
        EXPECT_EQ(s.Error(), QStringLiteral("Subscript out of range"));
        EXPECT_EQ(a->count(), 3);
    }
    // The elements keep their order in the node's key order too.
    EXPECT_EQ(a->types.KeyAt(0), QStringLiteral("0"));
    EXPECT_EQ(a->types.KeyAt(2), QStringLiteral("2"));

    // Containers move down with their elements and stay reachable.
    s.root->AddArray(QStringLiteral("b"));
    const Ref<plistDict> list = s.root->child(QStringLiteral("b"));
    list->AppendString(QStringLiteral("x"));
    list->AppendDict();
    list->child(QStringLiteral("1"))->SetString(QStringLiteral("name"), QStringLiteral("inner"));
    // On an array, removal by the text "0" behaves like removal by number, so the dictionary
    // behind it moves down to "0" with its content.
    list->Remove(QStringLiteral("0"));
    EXPECT_EQ(list->GetType(QStringLiteral("0")), QStringLiteral("dict"));
    EXPECT_EQ(list->index(0)->GetString(QStringLiteral("name")), QStringLiteral("inner"));
    while (list->count() > 0)
        list->Remove(0);

    // On a dictionary an append or a numbered removal is refused.
    s.root->SetString(QStringLiteral("2"), QStringLiteral("two"));
    s.root->Remove(QStringLiteral("2"));
    EXPECT_EQ(s.Error(), QStringLiteral("root is not an array"));
    // A key made of digits is taken for an array position, so a dictionary refuses it and keeps
    // the entry.
    EXPECT_TRUE(s.root->Exists(QStringLiteral("2")));
    s.root->AppendString(QStringLiteral("x"));
    EXPECT_EQ(s.Error(), QStringLiteral("root is not an array"));
    // By key it goes, a child with its subtree.
    s.root->Remove(QStringLiteral("a"));
    EXPECT_FALSE(s.root->Exists(QStringLiteral("a")));
}

TEST(PlistNode, ChildrenAreFoundOrMade) {
    Store s;
    const int before = s.root->count();
    const Ref<plistDict> docs = s.root->child(QStringLiteral("Last documents"));
    EXPECT_EQ(s.root->count(), before + 1);
    EXPECT_EQ(s.root->GetType(QStringLiteral("Last documents")), QStringLiteral("dict"));
    // Comparing the pointers shows that a second lookup, even in other letter case, gives the
    // existing node and not an equal copy. Changes made through either reference reach the same
    // tree.
    EXPECT_EQ(s.root->child(QStringLiteral("LAST DOCUMENTS")).raw(), docs.raw());

    s.root->SetString(QStringLiteral("s"), QStringLiteral("text"));
    s.root->AddChild(QStringLiteral("s"));
    EXPECT_EQ(s.Error(), QStringLiteral("Child exists: s already exists"));
    // A name held by a value gives a node apart from the tree; the lookup ends.
    const Ref<plistDict> apart = s.root->child(QStringLiteral("s"));
    EXPECT_EQ(apart->count(), 0);
    EXPECT_EQ(s.root->GetString(QStringLiteral("s")), QStringLiteral("text"));

    // The result tells whether the array was added; when the name is taken, the existing array
    // stays.
    EXPECT_TRUE(s.root->AddArray(QStringLiteral("arr")));
    EXPECT_FALSE(s.root->AddArray(QStringLiteral("arr")));
    EXPECT_EQ(s.Error(), QStringLiteral("Array exists: arr already exists"));
}

TEST(PlistNode, KeyCursor) {
    Store s;
    // On an empty node the cursor has nowhere to stand, so it reports eof and an empty key.
    s.root->MoveFirst();
    EXPECT_EQ(s.root->CurrentKey(), QString());
    EXPECT_TRUE(s.root->eof);

    s.root->SetString(QStringLiteral("one"), QString());
    s.root->SetString(QStringLiteral("two"), QString());
    s.root->MoveFirst();
    EXPECT_EQ(s.root->CurrentKey(), QStringLiteral("one"));
    s.root->MoveNext();
    EXPECT_EQ(s.root->CurrentKey(), QStringLiteral("two"));
    s.root->MoveNext();
    EXPECT_TRUE(s.root->eof);
    // Stepping past the last entry sets eof and takes the index back to 0. A loop must therefore
    // test eof, not the key, to know when to stop.
    EXPECT_EQ(s.root->currentIndex, 0);
    s.root->MoveLast();
    // Here eof is set while the cursor still stands on the last key, so after MoveLast it does not
    // mean that there is no current entry.
    EXPECT_TRUE(s.root->eof);
    EXPECT_EQ(s.root->CurrentKey(), QStringLiteral("two"));
}

TEST(PlistNode, TextCodes) {
    // Brackets alone are replaced here and the ampersand stays, so this form cannot always be
    // turned back. EncodeText below also covers the ampersand.
    EXPECT_EQ(plistDict::BracketsToCode(QStringLiteral("a<b>c&")), QStringLiteral("a&lt;b&gt;c&"));
    EXPECT_EQ(plistDict::CodeToBrackets(QStringLiteral("a&lt;b&gt;c")), QStringLiteral("a<b>c"));
    // A bare carriage return would be read back as a line feed by an XML parser, so it has to be
    // written as a number.
    EXPECT_EQ(plistDict::EncodeText(QStringLiteral("R&D <x>\r")),
              QStringLiteral("R&amp;D &lt;x&gt;&#13;"));
    // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and is not decoded again into a
    // bracket. Unknown names, loose ampersands and numbers that stand for no character, such as 0
    // or the lone surrogate D800, stay as written.
    const struct {
        const char *in, *out;
    } decode[] = {
        {"R&amp;D", "R&D"},
        {"R&D", "R&D"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x42;", "AB"},
        {"&#13;", "\r"},
        {"&nosuch; & ;", "&nosuch; & ;"},
        {"&#0; &#xD800;", "&#0; &#xD800;"},
        {"&amp;lt;", "&lt;"},
        {"tail &", "tail &"},
    };
    for (const auto &c : decode)
        EXPECT_EQ(plistDict::DecodeText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // This code lies beyond 16 bits, so it must become a pair of QString units and not be cut to
    // one.
    EXPECT_EQ(plistDict::DecodeText(QStringLiteral("&#x1F600;")), QStringLiteral("\U0001F600"));
}

TEST(PlistSearch, FindAndFindNext) {
    Store s;
    plistDict &r = *s.root;
    r.SetString(QStringLiteral("first"), QStringLiteral("a blue sky"));
    r.SetString(QStringLiteral("blue key"), QStringLiteral("nothing"));
    r.AddChild(QStringLiteral("empty"));
    r.AddChild(QStringLiteral("sub"));
    r.child(QStringLiteral("sub"))->AddArray(QStringLiteral("list"));
    const Ref<plistDict> list = r.child(QStringLiteral("sub"))->child(QStringLiteral("list"));
    list->AppendString(QStringLiteral("x"));
    list->AppendString(QStringLiteral("y"));
    list->AppendString(QStringLiteral("BLUE"));
    r.SetBoolean(QStringLiteral("flag"), true);

    // The search ignores letter case and matches inside a value, so "BLUE" is found in "a blue
    // sky".
    EXPECT_TRUE(s.file->Find(QStringLiteral("BLUE")));
    EXPECT_EQ(s.file->foundKey, QStringLiteral("first"));
    EXPECT_TRUE(s.file->FindNext(QStringLiteral("BLUE")));
    // The entry named "blue key" is skipped because values are searched and keys are not. The walk
    // then passes the empty child and goes down two levels, to element 2 of the list.
    EXPECT_EQ(s.file->foundDict.raw(), list.raw());
    EXPECT_EQ(s.file->foundKey, QStringLiteral("2"));
    EXPECT_FALSE(s.file->FindNext(QStringLiteral("BLUE")));
    // A FindNext without a result leaves the last match in place.
    EXPECT_EQ(s.file->foundKey, QStringLiteral("2"));

    // A setter resets the mark of what it writes.
    r.SetString(QStringLiteral("first"), QStringLiteral("blue again"));
    EXPECT_TRUE(s.file->FindNext(QStringLiteral("BLUE")));
    EXPECT_EQ(s.file->foundKey, QStringLiteral("first"));

    // A boolean is matched by its text. The earlier searches went past this entry without a match,
    // and that does not keep it from being found now.
    EXPECT_TRUE(s.file->FindNext(QStringLiteral("true")));
    EXPECT_EQ(s.file->foundType, QStringLiteral("boolean"));

    EXPECT_FALSE(s.file->Find(QStringLiteral("absent")));
    // Unlike FindNext, a Find without a result clears the previous match.
    EXPECT_TRUE(s.file->foundDict.IsNil());
    EXPECT_TRUE(s.file->foundKey.isEmpty());
    // An empty text finds nothing, although every value could be said to contain it.
    EXPECT_FALSE(s.file->Find(QString()));
}

TEST(PlistMove, MoveCopyRename) {
    Store s;
    plistDict &r = *s.root;
    r.AddChild(QStringLiteral("a"));
    r.AddChild(QStringLiteral("b"));
    const Ref<plistDict> a = r.child(QStringLiteral("a"));
    const Ref<plistDict> b = r.child(QStringLiteral("b"));
    a->SetString(QStringLiteral("s"), QStringLiteral("text"));
    a->SetInteger(QStringLiteral("big"), 1e12); // beyond 32 bits: copied as it stands
    a->AddArray(QStringLiteral("list"));
    a->child(QStringLiteral("list"))->AppendString(QStringLiteral("one"));
    a->child(QStringLiteral("list"))->AppendString(QStringLiteral("two"));

    a->Copy(QStringLiteral("s"), b);
    EXPECT_EQ(b->GetString(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_TRUE(a->Exists(QStringLiteral("s")));
    a->Move(QStringLiteral("big"), b);
    EXPECT_EQ(b->values.Lookup(QStringLiteral("big")), QStringLiteral("1000000000000"));
    EXPECT_FALSE(a->Exists(QStringLiteral("big")));

    r.Move(QStringLiteral("a"), b, true, QStringLiteral("moved"));
    EXPECT_FALSE(r.Exists(QStringLiteral("a")));
    // Fetched again by its new name, to see what the destination holds now.
    const Ref<plistDict> moved = b->child(QStringLiteral("moved"));
    EXPECT_EQ(moved->GetString(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_EQ(moved->child(QStringLiteral("list"))->GetString(QStringLiteral("1")),
              QStringLiteral("two"));
    // The path is put together from the names of the nodes upwards, so it shows that the moved
    // node knows both its new name and its new parent.
    EXPECT_EQ(moved->AbsolutePath(), QStringLiteral(":root:b:moved"));

    // A type clash at the destination keeps the source.
    r.SetBoolean(QStringLiteral("s"), true);
    // b already holds "s" as a string from the copy above, so the boolean is refused there. The
    // source may be removed only after the destination has accepted the value, or it would be
    // lost.
    r.Move(QStringLiteral("s"), b);
    EXPECT_EQ(s.Error(), QStringLiteral("Type Mismatch: s is a string"));
    EXPECT_TRUE(r.Exists(QStringLiteral("s")));

    r.Move(QStringLiteral("x"), Ref<plistDict>());
    EXPECT_EQ(s.Error(), QStringLiteral("Destination is nil"));
    r.Move(QStringLiteral("absent"), b);
    EXPECT_EQ(s.Error(), QStringLiteral("Source does not exist."));
    // Keys match without regard to letter case, so "S" is already taken by "s" itself, and a
    // rename cannot change just the case.
    b->Rename(QStringLiteral("s"), QStringLiteral("S"));
    EXPECT_EQ(s.Error(), QStringLiteral("Key S already exists."));

    // In an array a renamed element goes to the end.
    r.AddArray(QStringLiteral("arr"));
    const Ref<plistDict> arr = r.child(QStringLiteral("arr"));
    for (const char *t : {"e0", "e1", "e2"})
        arr->AppendString(QString::fromLatin1(t));
    // The given name is ignored, as array elements are named by position: e1 leaves position 1, e2
    // moves down into it, and e1 is appended at 2.
    arr->Rename(QStringLiteral("1"), QStringLiteral("whatever"));
    EXPECT_EQ(arr->GetString(QStringLiteral("1")), QStringLiteral("e2"));
    EXPECT_EQ(arr->GetString(QStringLiteral("2")), QStringLiteral("e1"));
}

TEST(PlistMove, RefusesMovesOntoThemselves) {
    Store s;
    plistDict &r = *s.root;
    r.AddChild(QStringLiteral("d"));
    const Ref<plistDict> d = r.child(QStringLiteral("d"));
    d->SetString(QStringLiteral("k"), QStringLiteral("v"));
    d->AddChild(QStringLiteral("inner"));
    const Ref<plistDict> inner = d->child(QStringLiteral("inner"));

    // A move that stores at the destination and then removes the source would delete the sole copy
    // when both are the same entry. A dictionary put inside itself or its own child would be cut
    // off from the root.
    const struct {
        const char *name;
        std::function<void()> act;
    } cases[] = {
        {"scalar onto itself", [&] { d->Move(QStringLiteral("k"), d); }},
        {"dict onto itself", [&] { r.Move(QStringLiteral("d"), s.root); }},
        {"dict into itself", [&] { r.Move(QStringLiteral("d"), d); }},
        {"dict into its child",
         [&] { r.Move(QStringLiteral("d"), inner, true, QStringLiteral("x")); }},
        {"rename to same", [&] { d->Rename(QStringLiteral("k"), QString()); }},
    };
    for (const auto &c : cases) {
        c.act();
        EXPECT_TRUE(s.file->error) << c.name;
        EXPECT_EQ(d->GetString(QStringLiteral("k")), QStringLiteral("v")) << c.name;
        // The same pointer shows that the node was never taken out and rebuilt, so references held
        // elsewhere still belong to the tree.
        EXPECT_EQ(r.child(QStringLiteral("d")).raw(), d.raw()) << c.name;
        EXPECT_EQ(inner->count(), 0) << c.name;
    }
}

TEST(PlistControls, ColourWindowAndLists) {
    Store s;
    plistDict &r = *s.root;
    EXPECT_EQ(r.GetColor(QStringLiteral("c")), Color());
    // Like the other getters, the colour getter stores its default, here black as six zeros.
    EXPECT_EQ(r.values.Lookup(QStringLiteral("c")), QStringLiteral("000000"));
    EXPECT_EQ(r.GetColor(QStringLiteral("d"), Color(1, 2, 3)), Color(1, 2, 3));
    r.values.Set(QStringLiteral("d"), QStringLiteral("ffa0b1")); // either letter case reads
    // Two digits for each channel: ff is 255, a0 is 160 and b1 is 177.
    EXPECT_EQ(r.GetColor(QStringLiteral("d")), Color(255, 160, 177));
    r.SetInteger(QStringLiteral("n"), 4);
    EXPECT_EQ(r.GetColor(QStringLiteral("n")), Color());
    EXPECT_EQ(s.Error(), QStringLiteral("Type Mismatch: n is a integer"));

    PlistState::Window w{QStringLiteral("Browser"), 10, 20, 640, 480};
    PlistState::Window fresh{QStringLiteral("New"), 1, 2, 3, 4};
    r.GetWindow(QStringLiteral("missing"), fresh); // stores the present state
    EXPECT_EQ(fresh.Title, QStringLiteral("New"));
    // The position sits in a child of its own, "WindowPos", below the entry for the window.
    EXPECT_EQ(r.child(QStringLiteral("missing"))
                  ->child(QStringLiteral("WindowPos"))
                  ->GetInteger(QStringLiteral("height")),
              4);
    r.SetWindow(QStringLiteral("win"), w);
    w.Left = 99;
    // Storing the same window again replaces its values and adds no entries, so the count checked
    // below is still 2.
    r.SetWindow(QStringLiteral("win"), w);
    PlistState::Window back;
    r.GetWindow(QStringLiteral("win"), back);
    EXPECT_EQ(back.Title, QStringLiteral("Browser"));
    EXPECT_EQ(back.Left, 99);
    EXPECT_EQ(back.Height, 480);
    EXPECT_EQ(r.child(QStringLiteral("win"))->count(), 2);

    PlistState::Listbox box;
    box.Name = QStringLiteral("ListFonts");
    box.ColumnCount = 3;
    box.Rows = {{"a", "b", "c"}, {"d", "e", "f"}};
    box.Text = QStringLiteral("d");
    r.SetListbox(box);
    // The name alone is not the key; a dot and a number follow it. The box that reads must
    // therefore have the same name as the one that stored.
    const QString key = QStringLiteral("ListFonts.-2147483648");
    ASSERT_TRUE(r.Exists(key));
    PlistState::Listbox two;
    two.Name = box.Name;
    two.ColumnCount = 2;
    r.GetListbox(two, true);
    ASSERT_EQ(two.ListCount(), 2);
    // Three columns were stored but this box has two, so the last cell of each row is left out.
    EXPECT_EQ(two.Rows.at(1), QStringList({"d", "e"}));
    // The stored text "d" is the first cell of row 1, so that row becomes the selected one.
    EXPECT_EQ(two.ListIndex, 1);

    PlistState::PopupMenu pop;
    pop.Name = QStringLiteral("PopSize");
    pop.Index = 2;
    pop.Rows = {{"Small"}, {"large"}, {"Large"}};
    pop.Text = QStringLiteral("LARGE");
    r.SetPopup(pop);
    PlistState::PopupMenu pop2;
    pop2.Name = pop.Name;
    // Set to the index used when storing, so that this menu finds the entry of the first one.
    pop2.Index = 2;
    r.GetPopup(pop2, true);
    EXPECT_EQ(pop2.ListCount(), 3);
    EXPECT_EQ(pop2.ListIndex, 2); // the last row that matches

    QStringList texts{"x", "y", "z"};
    r.SetList(QStringLiteral("texts"), texts, 5, 9);
    QStringList got;
    r.GetList(QStringLiteral("texts"), got, 1);
    // The first text goes to position 1, where reading was told to start, and position 0 is filled
    // with an empty string, so three texts give four entries.
    EXPECT_EQ(got, QStringList({"", "x", "y", "z"}));
    r.GetList(QStringLiteral("nothing"), got, 0);
    // The caller's list is emptied when nothing is stored under the key, so the texts of the
    // previous read do not linger.
    EXPECT_TRUE(got.isEmpty());
    EXPECT_THROW(r.SetList(QStringLiteral("bad"), texts, -1, 1), OutOfBoundsException);

    r.AppendListbox(box);
    EXPECT_EQ(s.Error(), QStringLiteral("root is not an array"));

    PlistState::CheckBox check{QStringLiteral("CheckTitle"), true};
    // No entry exists yet, so the present state of the box is kept and stored, as the window above
    // did.
    r.GetCheckbox(check);
    EXPECT_TRUE(check.Value);
    EXPECT_EQ(r.values.Lookup(QStringLiteral("CheckTitle")), QStringLiteral("true"));
    PlistState::EditField edit{QStringLiteral("EditTitle"), QStringLiteral("My pictures")};
    r.SetEditField(edit);
    // Cleared so that the text found afterwards must come from the tree.
    edit.Text.clear();
    r.GetEditField(edit);
    EXPECT_EQ(edit.Text, QStringLiteral("My pictures"));
}

TEST(PlistDump, ShowsTheTreeWithSearchMarks) {
    Store s;
    plistDict &r = *s.root;
    // Writing the maps directly goes around the setters, which are what marks an entry for
    // searching. This entry is therefore shown with nosearch, the others with search.
    r.values.Set(QStringLiteral("fresh"), QStringLiteral("a<b>&"));
    r.types.Set(QStringLiteral("fresh"), QStringLiteral("string"));
    r.SetBoolean(QStringLiteral("flag"), false);
    r.AddArray(QStringLiteral("list"));
    r.child(QStringLiteral("list"))->AppendInteger(3);
    r.AddChild(QStringLiteral("none"));

    s.file->Dump();
    const QString dump = QGuiApplication::clipboard()->text();
    // The dump ends its lines with carriage returns and encodes brackets but not the ampersand, so
    // it differs from a saved file. The opening line of the root comes from the headers, and array
    // elements carry no search mark.
    const QString expected =
        s.file->Headers().join(QLatin1Char('\r')) +
        QStringLiteral(
            "\r\t<key>fresh</key>\r\t<nosearch/>\r\t<string>a&lt;b&gt;&</string>\r"
            "\t<key>flag</key>\r\t<search/>\r\t<false/>\r"
            "\t<key>list</key>\r\t<search/>\r\t<array>\r\t\t<integer>3</integer>\r\t</array>\r"
            "\t<key>none</key>\r\t<search/>\r\t<dict/>\r"
            "</dict>\r</plist>\r");
    EXPECT_EQ(dump, expected);

    // Dumping a node adds to what is on the clipboard and does not replace it. At level 0 its
    // elements are written without a tab, and without the array tags around them.
    r.child(QStringLiteral("list"))->Dump(0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              expected + QStringLiteral("<integer>3</integer>\r"));
}
