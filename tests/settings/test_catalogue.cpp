#include "core/settings/TextCatalogue.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/AccessKeys.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/ResourceFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextChecks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QJsonObject ShippedFile(const QString &language) {
    QFile f(ResourceFolderPath() + "/texts/" + language + ".json");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Catalogue files written for the test, so that each lookup rule shows.
class SettingsCatalogueRules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        WriteFile(dir.filePath("en.json"), R"({"ZuvuroStrings.rename": "Rename the pictures",
                                              "ZuvuroErreurs.ErreurNil": "Something is missing"})");
        WriteFile(dir.filePath("fr.json"), R"({"ZuvuroStrings.rename": "Renommer"})");
        Localization::SetTextsFolder(dir.path());
        Localization::SetLanguage("en");
    }
    void TearDown() override {
        Localization::SetTextsFolder({});
        Localization::SetLanguage({});
    }
    QTemporaryDir dir;
};

TEST_F(SettingsCatalogueRules, CatalogueTextThenBuiltInTextThenEmpty) {
    // 1. The catalogue's text wins over the built-in one.
    EXPECT_EQ(ZuvuroStrings::rename(), "Rename the pictures");
    // 2. Without a catalogue text the built-in text stands, exactly.
    EXPECT_EQ(ZuvuroStrings::TextQuit(), "Quit");
    EXPECT_EQ(ZuvuroStrings::StaticFolderIs(), "Folder : ");
    EXPECT_EQ(ZuvuroStrings::Columns(), "Nombre de colonnes");
    // 3. Neither: the empty text.
    EXPECT_EQ(ZuvuroErreurs::ErreurType(), "");
    EXPECT_EQ(ZuvuroErreurs::ErreurNil(), "Something is missing");
    EXPECT_EQ(ZuvuroInterface::savemessage(), "");
}

TEST_F(SettingsCatalogueRules, EachCallSeesTheLanguageInEffect) {
    EXPECT_EQ(ZuvuroStrings::rename(), "Rename the pictures");
    Localization::SetLanguage("fr");
    EXPECT_EQ(ZuvuroStrings::rename(), "Renommer");
    // A French file without the key falls to the built-in text, not to English.
    EXPECT_EQ(ZuvuroErreurs::ErreurNil(), "");
    EXPECT_EQ(ZuvuroInterface::Oui(), "Yes");
}

TEST_F(SettingsCatalogueRules, LanguagesWithoutAFileReadEnglish) {
    struct Case {
        const char *requested, *effective;
    } cases[] = {{"fr", "fr"}, {"fr_FR", "fr"}, {"fr-CA", "fr"},
                 {"de", "en"}, {"pt_BR", "en"}, {"en_GB", "en"}};
    for (const auto &c : cases) {
        Localization::SetLanguage(c.requested);
        EXPECT_EQ(Localization::Language(), c.effective) << c.requested;
    }
    Localization::SetLanguage("de");
    EXPECT_EQ(ZuvuroStrings::rename(), "Rename the pictures");
}

// A caption's access-key mark shows only where it is asked for: every other
// text reads without it, and a built-in text is plain, its "&" its own.
TEST_F(SettingsCatalogueRules, OnlyTheMarkedLookupKeepsTheAccessKey) {
    WriteFile(dir.filePath("en.json"), R"({"ZuvuroStrings.TextQuit": "&Quit",
                                          "ZuvuroInterface.CaptionBW": "B&&W",
                                          "ZuvuroStrings.rename": "Re&name && sort"})");
    Localization::SetTextsFolder(dir.path());
    struct Case {
        QString plain, marked, expectedPlain, expectedMarked;
    } cases[] = {
        {ZuvuroStrings::TextQuit(), ZuvuroStrings::Marked::TextQuit(), "Quit", "&Quit"},
        {ZuvuroInterface::CaptionBW(), ZuvuroInterface::Marked::CaptionBW(), "B&W", "B&&W"},
        {ZuvuroStrings::rename(), ZuvuroStrings::Marked::rename(), "Rename & sort",
         "Re&name && sort"},
        // No catalogue text: the built-in one, shown as it is written.
        {ZuvuroStrings::TextClose(), ZuvuroStrings::Marked::TextClose(), "Close", "Close"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.plain, c.expectedPlain);
        EXPECT_EQ(c.marked, c.expectedMarked);
        EXPECT_EQ(AccessKeys::Plain(c.marked), c.plain);
    }
    EXPECT_EQ(AccessKeys::Key("Re&name && sort"), QChar('n'));
    EXPECT_EQ(AccessKeys::Key("B&&W"), QChar());
    EXPECT_EQ(AccessKeys::Key("Save &As…"), QChar('a'));
}

TEST_F(SettingsCatalogueRules, BrokenFileFallsBackToBuiltInTexts) {
    WriteFile(dir.filePath("en.json"), "{\"ZuvuroStrings.rename\": \"cut off");
    Localization::SetTextsFolder(dir.path());
    EXPECT_EQ(ZuvuroStrings::rename(), "Rename images");
}

TEST(SettingsShippedCatalogue, ResourceFolderHoldsTheTexts) {
    EXPECT_TRUE(QFile::exists(ResourceFolderPath() + "/texts/en.json"))
        << ResourceFolderPath().toStdString();
    const QStringList shipped = Localization::ShippedLanguages();
    EXPECT_TRUE(shipped.contains("en"));
    EXPECT_TRUE(shipped.contains("fr"));
}

TEST(SettingsShippedCatalogue, EveryKeyHasAnEnglishAndAFrenchText) {
    const QJsonObject en = ShippedFile("en"), fr = ShippedFile("fr");
    ASSERT_EQ(TextCatalogue::Keys().size(), 376u);
    int withoutBuiltIn = 0;
    for (const auto &k : TextCatalogue::Keys()) {
        EXPECT_TRUE(en.value(k.key).isString()) << k.key.toStdString();
        EXPECT_TRUE(fr.value(k.key).isString()) << k.key.toStdString();
        // The English file repeats the built-in texts exactly (trailing blanks,
        // typographic characters and all), so English reads the same either way;
        // but the one built-in text that is French is said in English there.
        // A caption's access-key mark aside: the built-in texts mark none.
        const QString english = AccessKeys::Plain(en.value(k.key).toString());
        if (k.key == QLatin1String("ZuvuroStrings.Columns"))
            EXPECT_EQ(english, "Number of columns");
        else if (k.hasBuiltInText)
            EXPECT_EQ(english, k.builtInText) << k.key.toStdString();
        else
            ++withoutBuiltIn;
    }
    EXPECT_EQ(withoutBuiltIn, 71);
    // Both languages know the same keys, those of the other modules included.
    EXPECT_EQ(en.keys(), fr.keys());
    for (const char *key :
         {"ZuvuroHTML.PrecedentHTML", "ZuvuroHTML.SuivantHTML", "ZuvuroFichiers.NoHistory",
          "ReadOrigin.EventTitle", "MakeAllHTML.EventDescriptionResize", "ZuvuroHTML.StaticNone"}) {
        EXPECT_FALSE(en.value(key).toString().isEmpty()) << key;
        EXPECT_FALSE(fr.value(key).toString().isEmpty()) << key;
    }
}

TEST(SettingsShippedCatalogue, FilesAreValidUtf8JsonForPython) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    for (const char *language : {"en", "fr"}) {
        const QString path = ResourceFolderPath() + "/texts/" + language + ".json";
        QByteArray out;
        const int rc =
            TestSupport::Run("python3",
                             {"-c",
                              "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8'));"
                              "assert all(isinstance(v,str) for v in d.values()); print(len(d))",
                              path},
                             &out);
        EXPECT_EQ(rc, 0) << language;
        EXPECT_GE(out.trimmed().toInt(), 311) << language;
    }
}

TEST(SettingsShippedCatalogue, TextsUsedAsDataKeepTheirForm) {
    for (const char *language : {"en", "fr"}) {
        Localization::SetLanguage(language);
        bool ok = false;
        EXPECT_EQ(ZuvuroStrings::MaxFileName().toInt(&ok), 254) << language;
        EXPECT_TRUE(ok) << language;
        // The folder bar appends the folder's name right after this text.
        EXPECT_TRUE(ZuvuroStrings::StaticFolderIs().endsWith(' ')) << language;
        EXPECT_TRUE(ZuvuroStrings::StaticSaveThisDoc().endsWith(' ')) << language;
        // The contextual menus tell their items apart by text.
        EXPECT_NE(ZuvuroStrings::TextSelectThisFolder(), ZuvuroStrings::TextRenameThisFolder());
        EXPECT_NE(ZuvuroStrings::TextAddToFavorites(), ZuvuroStrings::TextRemoveFromFavorites());
    }
    Localization::SetLanguage({});
}

TEST(SettingsPlatformWords, TheCheckFindsThemAndSparesFileFormats) {
    struct Case {
        const char *text;
        bool named;
    } cases[] = {{"Reveal in finder", true},
                 {"A Mac type", true},
                 {"Quicktime export", true},
                 {"Growl is running", true},
                 {"Open System Preferences", true},
                 {"Save as a QuickTime movie", false},
                 {"The .mov file", false},
                 {"Machine", false},
                 {"Show in the file manager", false},
                 {"Docked", false}};
    for (const auto &c : cases)
        EXPECT_EQ(!TestSupport::PlatformWordsIn(QString::fromUtf8(c.text)).isEmpty(), c.named)
            << c.text;
}

// Neither the shipped texts nor the built-in ones name the Finder, the Dock,
// QuickTime as a program and the like.
TEST(SettingsPlatformWords, NoTextNamesTheSystemTheProgramWasFirstMadeFor) {
    for (const char *language : {"en", "fr"}) {
        const QJsonObject texts = ShippedFile(language);
        for (auto i = texts.begin(); i != texts.end(); ++i)
            EXPECT_EQ(TestSupport::PlatformWordsIn(i.value().toString()).join(", ").toStdString(),
                      "")
                << language << " " << i.key().toStdString() << ": "
                << i.value().toString().toStdString();
    }
    for (const auto &k : TextCatalogue::Keys())
        EXPECT_EQ(TestSupport::PlatformWordsIn(k.builtInText).join(", ").toStdString(), "")
            << "built-in " << k.key.toStdString() << ": " << k.builtInText.toStdString();
}

// A French text that reads as the English one is English left in French,
// but for the few that are the same in both languages on purpose.
TEST(SettingsFrenchTexts, NoneIsLeftInEnglish) {
    const QJsonObject en = ShippedFile("en"), fr = ShippedFile("fr");
    QStringList english;
    for (auto i = fr.begin(); i != fr.end(); ++i)
        if (i.value() == en.value(i.key()) &&
            !TestSupport::SameInBothLanguages(AccessKeys::Plain(i.value().toString())))
            english << i.key() + ": " + i.value().toString();
    EXPECT_EQ(english.join("\n").toStdString(), "");
}

TEST(SettingsNoneText, IsOneOfTheTwoLiteralsInEachLanguage) {
    Localization::SetLanguage("en");
    EXPECT_EQ(ZuvuroStrings::none(), "<none>");
    EXPECT_EQ(ZuvuroStrings::NoneName(), "<none>");
    Localization::SetLanguage("fr");
    EXPECT_EQ(ZuvuroStrings::none(), "<aucun>");
    EXPECT_EQ(ZuvuroStrings::NoneName(), "<aucun>");
    Localization::SetLanguage({});
}

TEST(SettingsNoneText, PredicateKnowsNamesStoredInEitherLanguage) {
    struct Case {
        const char *name;
        bool isNone;
    } cases[] = {{"<none>", true}, {"<aucun>", true},   {"<NONE>", true},   {"", true},
                 {"none", false},  {"DarkWood", false}, {"<none> ", false}, {"Polaroid", false}};
    for (const char *language : {"en", "fr", "de"}) {
        Localization::SetLanguage(language);
        for (const auto &c : cases)
            EXPECT_EQ(ZuvuroStrings::IsNoneName(c.name), c.isNone)
                << language << " '" << c.name << "'";
    }
    Localization::SetLanguage({});
}

} // namespace

// Qt's own texts (the folder dialog's, the names of keys) follow the
// program's language, from the translations the system ships with Qt.
TEST(SettingsToolkitTexts, FollowTheLanguageInEffect) {
    Localization::SetLanguage(QStringLiteral("fr"));
    EXPECT_EQ(QKeySequence(QStringLiteral("Shift+A")).toString(QKeySequence::NativeText), "Maj+A");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    Localization::SetLanguage(QStringLiteral("en"));
    EXPECT_EQ(QKeySequence(QStringLiteral("Shift+A")).toString(QKeySequence::NativeText),
              "Shift+A");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    Localization::SetLanguage({});
}

// The file dialogs' Type column names a folder in the language in effect,
// also where Qt's shipped catalogue keeps that word under an older context.
TEST(SettingsToolkitTexts, TheFileDialogsNameAFolderInTheLanguage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFileInfo folder(dir.path());
    for (const auto &[language, word] : {std::pair{"fr", "Dossier"}, {"en", "Folder"}}) {
        Localization::SetLanguage(QString::fromLatin1(language));
        EXPECT_EQ(QFileIconProvider().type(folder), QString::fromLatin1(word)) << language;
    }
    Localization::SetLanguage({});
}

// Numbers shown to the user are written as the language writes them, and
// Qt's own widgets take the same locale.
TEST(SettingsToolkitTexts, NumbersFollowTheLanguage) {
    struct Case {
        const char *language, *half, *thousands;
    } cases[] = {{"fr", "0,5", "12\u202f000"}, {"en", "0.5", "12,000"}};
    for (const auto &c : cases) {
        Localization::SetLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(Localization::Locale().toString(0.5), QString::fromUtf8(c.half)) << c.language;
        EXPECT_EQ(QLocale().toString(0.5), QString::fromUtf8(c.half)) << c.language;
        EXPECT_EQ(Localization::Locale().toString(12000), QString::fromUtf8(c.thousands))
            << c.language;
    }
    Localization::SetLanguage({});
}
