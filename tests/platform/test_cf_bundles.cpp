// URLs and bundles on folders made for each test.
#include "framework/files/FolderItem.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFBundle.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"
#include "platform/filesystem/FSRef.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TestSupport::WriteFile;

namespace {

// An application bundle with resources, a localization, a string table,
// plug-ins and an executable.
class Bundles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = dir.path() + "/Viewer.app";
        const QString c = app + "/Contents";
        for (const char *folder : {"/MacOS", "/Resources/en.lproj", "/Resources/icons",
                                   "/PlugIns/A.bundle", "/PlugIns/.hidden.bundle"})
            ASSERT_TRUE(QDir().mkpath(c + folder));
        WriteFile(c + "/Info.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                  "<key>CFBundleIdentifier</key><string>org.vignora.Test.viewer</string>"
                  "<key>CFBundleExecutable</key><string>viewer</string>"
                  "<key>CFBundleVersion</key><string>4.0.1</string>"
                  "</dict></plist>");
        // Eight characters, read back by GetPackageInfo as two halves: the type "APPL" and the
        // creator "VgNa".
        WriteFile(c + "/PkgInfo", "APPLVgNa");
        WriteFile(c + "/MacOS/viewer", "#!/bin/sh\n");
        WriteFile(c + "/MacOS/helper", "#!/bin/sh\n");
        WriteFile(c + "/Resources/frame.png", "png");
        WriteFile(c + "/Resources/back.png", "png");
        WriteFile(c + "/Resources/readme.txt", "text");
        WriteFile(c + "/Resources/icons/home.png", "png");
        // Has the name of a file directly in Resources, so a look-up of "frame" shows which of the
        // two wins.
        WriteFile(c + "/Resources/en.lproj/frame.png", "localized png");
        // Both comment styles, a character outside ASCII and escapes within a value. The doubled
        // backslashes put \" and \n into the file as written, and undoing them is left to the
        // reader of the table.
        WriteFile(c + "/Resources/en.lproj/Localizable.strings",
                  "/* the interface */\n\"Open\" = \"Open…\";\n// more\n"
                  "\"Quote\" = \"say \\\"hi\\\"\\n\";\n");
        WriteFile(c + "/PlugIns/notes.txt", "a note");
        WriteFile(dir.path() + "/outside.png", "not the bundle's");
        // The link itself lies in Resources but its target lies beside the application, so a check
        // of the link's own path alone would let it through.
        QFile::link(dir.path() + "/outside.png", c + "/Resources/escape.png");
        bundle = MakeRef<CFBundle>(GetFolderItem(app));
    }
    QString Contents(const QString &relative) const { return app + "/Contents/" + relative; }

    QTemporaryDir dir;
    QString app;
    Ref<CFBundle> bundle;
};

QStringList Names(const std::vector<Ref<FolderItem>> &items) {
    QStringList names;
    for (const Ref<FolderItem> &item : items)
        names << item->Name();
    return names;
}

// Runs the operation and gives "method/class" from a CFNilObjectException, or "nothing" if it
// returns normally. Other exceptions are not caught here and fail the test that called it.
QString Raised(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const CFNilObjectException &e) {
        return e.MethodName + "/" + e.ClassName;
    }
    return "nothing";
}

} // namespace

TEST(CFURLs, PathsReferencesAndFolderItems) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/a b.txt";
    WriteFile(file, "x");
    const CFURL fromText(file, kCFURLPOSIXPathStyle, false);
    const CFURL fromString(MakeRef<CFString>(file), kCFURLPOSIXPathStyle, false);
    EXPECT_TRUE(fromText.Equals(MakeRef<CFURL>(fromString.Handle(), true)));
    EXPECT_TRUE(fromText.GetString()->Value().endsWith("/a%20b.txt"));
    EXPECT_TRUE(fromText.GetString()->Value().startsWith("file:///"));
    // The URL keeps its string; the wrapper holds a count of its own.
    const Ref<CFString> s = fromText.GetString();
    // Counts are compared with this starting value, not a fixed number, because the URL holds the
    // string as well. A second wrapper must add exactly one and give it back when its block ends.
    const CFIndex held = s->GetRetainCount();
    {
        const Ref<CFString> again = fromText.GetString();
        EXPECT_EQ(s->GetRetainCount(), held + 1);
    }
    EXPECT_EQ(s->GetRetainCount(), held);
    EXPECT_EQ(fromText.GetFolderItem()->NativePath(), file);

    // Through a reference and back.
    const CFURL viaRef(MakeRef<FSRef>(GetFolderItem(file)));
    EXPECT_EQ(viaRef.GetFolderItem()->AbsolutePath(), GetFolderItem(file)->AbsolutePath());
    // Starts as the URL of the folder, so the path read after the conversion can only come from
    // the new item.
    CFURL converted(dir.path(), kCFURLPOSIXPathStyle, true);
    converted.Operator_Convert(GetFolderItem(file));
    EXPECT_EQ(converted.GetFolderItem()->NativePath(), file);

    // Nothing there: no reference, no folder item; a missing item raises 2.
    const CFURL missing(dir.path() + "/none", kCFURLPOSIXPathStyle, false);
    EXPECT_FALSE(missing.GetFSRef());
    EXPECT_THROW(missing.GetFolderItem(), NilObjectException);
    try {
        converted.Operator_Convert(GetFolderItem(dir.path() + "/none"));
        // Reached only if the conversion returned normally, as a try block without an exception
        // would otherwise pass unnoticed.
        ADD_FAILURE() << "a missing item was converted";
    } catch (const FSRefException &e) {
        EXPECT_EQ(e.Error(), 2);
    }
    // The failed conversion does not leave the former URL in place: converted named the file a
    // moment ago and now has no string to give.
    EXPECT_THROW(converted.GetString(), CFNilObjectException);
    // Colon paths lead nowhere.
    EXPECT_EQ(Raised([] { CFURL("Macintosh HD:Users", kCFURLHFSPathStyle, true); }),
              "Constructor/CFURL");
    // A null string raises NilObjectException, while a path that makes no URL, as just above,
    // raises CFNilObjectException with the method's name.
    EXPECT_THROW(CFURL(Ref<CFString>(), 0, false), NilObjectException);
}

TEST_F(Bundles, NamedResourcesStayInsideTheBundle) {
    // The localization comes first; a subfolder is searched as asked.
    EXPECT_EQ(bundle->GetNamedResource("frame", "png")->NativePath(),
              Contents("Resources/en.lproj/frame.png"));
    EXPECT_EQ(bundle->GetNamedResource("back", "png", "")->NativePath(),
              Contents("Resources/back.png"));
    EXPECT_EQ(bundle->GetNamedResourceInDirectory("home", "png", "icons")->NativePath(),
              Contents("Resources/icons/home.png"));
    // The type may carry its dot: ".txt" finds readme.txt just as "png" finds back.png.
    EXPECT_EQ(bundle->GetNamedResource("readme", ".txt")->NativePath(),
              Contents("Resources/readme.txt"));

    // What is not there, or not one path component, or outside, is refused.
    for (const auto &lookup :
         {QStringList{"none", "png", ""}, QStringList{"../../../outside", "png", ""},
          QStringList{"frame", "png", ".."}, QStringList{"home", "png", "icons/.."},
          QStringList{"escape", "png", ""}, QStringList{"", "png", ""}}) {
        // Each row is a name, a type and a subfolder. From Contents/Resources, "../../../outside"
        // would reach the real outside.png beside the application, so that row is refused for its
        // path and not because the file is absent.
        EXPECT_EQ(Raised([&] { bundle->GetNamedResource(lookup[0], lookup[1], lookup[2]); }),
                  "Constructor/CFObject")
            << lookup.join(",");
    }
    // The error names GetNamedResourceInDirectory although GetNamedResource was called. A change
    // to how one passes work to the other would show here.
    EXPECT_EQ(Raised([&] { bundle->GetNamedResource(MakeRef<CFString>("frame"), nullptr); }),
              "GetNamedResourceInDirectory/CFBundle");
}

TEST_F(Bundles, ResourcesOfAType) {
    // Of the five png entries under Resources only two are listed: frame.png once although two
    // folders hold it, home.png not at all because it is in a subfolder, and the link not because
    // it leads outside. The order is compared too, and it is not alphabetical.
    EXPECT_EQ(Names(bundle->GetResourcesOfType("png")), (QStringList{"frame.png", "back.png"}));
    EXPECT_EQ(Names(bundle->GetResourcesOfTypeInDirectory("png", "icons")),
              QStringList{"home.png"});
    EXPECT_TRUE(bundle->GetResourcesOfType("gif").empty());
    // A null type or a subfolder outside the bundle gives a null array, which differs from the
    // empty list for a type that merely has no files.
    EXPECT_FALSE(bundle->GetResourcesOfType(Ref<CFString>()));
    EXPECT_FALSE(bundle->GetResourcesOfType(MakeRef<CFString>("png"), MakeRef<CFString>("../..")));
    // An empty type matches files whatever their extension. Only a lower bound is checked, so the
    // exact listing may change without breaking the test.
    const Ref<CFArray> all = bundle->GetResourcesOfType(MakeRef<CFString>(""));
    ASSERT_TRUE(all);
    EXPECT_GE(all->Count(), 5);
}

TEST_F(Bundles, FoldersInformationAndPackage) {
    EXPECT_EQ(bundle->GetResourceFolder()->NativePath(), Contents("Resources"));
    EXPECT_EQ(bundle->GetExecutable()->NativePath(), Contents("MacOS/viewer"));
    EXPECT_EQ(bundle->GetAuxiliaryExecutable(MakeRef<CFString>("helper"))->NativePath(),
              Contents("MacOS/helper"));
    EXPECT_FALSE(bundle->GetAuxiliaryExecutable(nullptr));
    // Contents/MacOS/../Info.plist does exist, so the null result comes from refusing a name with
    // a path in it.
    EXPECT_FALSE(bundle->GetAuxiliaryExecutable(MakeRef<CFString>("../Info.plist")));
    EXPECT_EQ(bundle->GetBuiltInPlugIns()->NativePath(), Contents("PlugIns"));
    // The fixture makes neither this folder nor the frameworks one, and a folder that is not there
    // gives null and raises nothing.
    EXPECT_FALSE(bundle->GetSharedSupportFolder());
    EXPECT_FALSE(bundle->GetPrivateFrameworksFolder());
    EXPECT_EQ(bundle->GetSupportFolder()->NativePath(), app + "/Contents");
    EXPECT_EQ(bundle->GetLocation()->NativePath(), app);
    EXPECT_EQ(bundle->GetIdentifier(), "org.vignora.Test.viewer");
    // Info.plist has no entry for the region, which reads as an empty string.
    EXPECT_EQ(bundle->GetDevelopmentRegion(), "");
    // "4.0.1" packed into four bytes: 04 is the major number, the digits 0 and 1 of the next byte
    // are the minor and fix numbers, 80 marks a final release and 00 is its revision.
    EXPECT_EQ(bundle->GetVersionNumber(), 0x04018000u);
    QString type, creator;
    bundle->GetPackageInfo(type, creator);
    EXPECT_EQ(type, "APPL");
    EXPECT_EQ(creator, "VgNa");

    // The same folder is the same bundle; an identifier finds it too.
    const CFBundle again(MakeRef<CFURL>(app, kCFURLPOSIXPathStyle, true));
    EXPECT_EQ(again.Handle(), bundle->Handle());
    const CFBundle byIdentifier(MakeRef<CFString>("org.vignora.Test.viewer"));
    EXPECT_EQ(byIdentifier.Handle(), bundle->Handle());
    EXPECT_EQ(Raised([] { CFBundle(MakeRef<CFString>("org.vignora.none")); }),
              "Constructor/CFBundle");
    EXPECT_EQ(Raised([] { CFBundle(Ref<CFString>()); }), "Constructor/CFBundle");

    // No data symbols are exported.
    EXPECT_EQ(bundle->GetDataPointerForNameAsInteger(MakeRef<CFString>("kCFBooleanTrue")), 0);
    // The block form gives an empty block and not null, so a caller may ask for its size without a
    // check.
    EXPECT_EQ(bundle->GetDataPointerForName(MakeRef<CFString>("anything"))->Size(), 0);

    // A bundle that has given its count back: catch-all look-ups give nil,
    // the others raise with their own names.
    CFBundle gone(MakeRef<CFURL>(app, kCFURLPOSIXPathStyle, true));
    // The C++ destructor still runs at the end of the test, so this call must leave nothing to be
    // released twice. The handle is shared with the fixture's bundle, which keeps its own count.
    gone.Destructor();
    EXPECT_FALSE(gone.GetExecutable());
    EXPECT_EQ(Raised([&] { gone.GetLocation(); }), "GetLocation/CFBundle");
    EXPECT_EQ(Raised([&] { gone.GetIdentifier(); }), "GetIdentifier/CFBundle");
    EXPECT_EQ(Raised([&] { gone.GetVersionNumber(); }), "GetVersionNumber/CFBundle");
}

TEST_F(Bundles, LocalizedStrings) {
    const auto table = MakeRef<CFString>("Localizable");
    EXPECT_EQ(bundle->GetLocalizedString(MakeRef<CFString>("Open"), table)->Value(),
              QString::fromUtf8("Open…"));
    EXPECT_EQ(bundle->GetLocalizedString(MakeRef<CFString>("Quote"), table)->Value(),
              "say \"hi\"\n");
    // A key that is not in the table comes back as its own text, unless a fallback is given, as in
    // the next check.
    EXPECT_EQ(bundle->GetLocalizedString(MakeRef<CFString>("Missing"), table)->Value(), "Missing");
    EXPECT_EQ(
        bundle
            ->GetLocalizedString(MakeRef<CFString>("Missing"), MakeRef<CFString>("Fallback"), table)
            ->Value(),
        "Fallback");
    EXPECT_FALSE(bundle->GetLocalizedString(MakeRef<CFString>("Open"), nullptr));
    // The table does not exist, so the key is returned. The plain "Open" proves it, since the
    // entry in Localizable ends with an ellipsis.
    EXPECT_EQ(
        bundle->GetLocalizedString(MakeRef<CFString>("Open"), MakeRef<CFString>("Other"))->Value(),
        "Open");
}

TEST_F(Bundles, PlugInsAreTheVisibleItemsOfTheirFolder) {
    EXPECT_EQ(Names(bundle->GetPlugins("bundle")), QStringList{"A.bundle"});
    // The type is compared without regard to case.
    EXPECT_EQ(Names(bundle->GetPlugins("BUNDLE")), QStringList{"A.bundle"});
    // Without a type the plain file counts as well, but .hidden.bundle is left out here as it was
    // above, where its type matched.
    EXPECT_EQ(Names(bundle->GetPlugins()), (QStringList{"A.bundle", "notes.txt"}));
    // A bundle without a plug-ins folder has none.
    QDir().mkpath(dir.path() + "/Flat.bundle");
    CFBundle flat(GetFolderItem(dir.path() + "/Flat.bundle"));
    EXPECT_TRUE(flat.GetPlugins().empty());
    EXPECT_TRUE(flat.GetPlugins("bundle").empty());
    QString type, creator;
    flat.GetPackageInfo(type, creator);
    EXPECT_EQ(type, "????");
    // A folder that is not there is no bundle.
    EXPECT_THROW(CFBundle(GetFolderItem(dir.path() + "/none")), FSRefException);
}

TEST(CFBundles, TheProgramsOwnBundle) {
    const CFBundle one, two;
    EXPECT_EQ(one.Handle(), two.Handle());
    { const CFBundle three; }
    // A third wrapper has come and gone by now, and its end must not take the program's bundle
    // from the two that remain.
    EXPECT_GT(one.GetRetainCount(), 0);
    // The temporary bundle ends with this statement, so the folder item must stay valid without
    // it.
    const Ref<FolderItem> location = CFBundle().GetLocation();
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->Directory());
}
