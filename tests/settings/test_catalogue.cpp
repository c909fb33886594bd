#include "core/settings/TextCatalogue.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/ResourceFolder.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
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
    ASSERT_EQ(TextCatalogue::Keys().size(), 332u);
    int withoutBuiltIn = 0;
    for (const auto &k : TextCatalogue::Keys()) {
        EXPECT_TRUE(en.value(k.key).isString()) << k.key.toStdString();
        EXPECT_TRUE(fr.value(k.key).isString()) << k.key.toStdString();
        // The English file repeats the built-in texts exactly (trailing blanks,
        // typographic characters and all), so English reads the same either way;
        // but the one built-in text that is French is said in English there.
        if (k.key == QLatin1String("ZuvuroStrings.Columns"))
            EXPECT_EQ(en.value(k.key).toString(), "Number of columns");
        else if (k.hasBuiltInText)
            EXPECT_EQ(en.value(k.key).toString(), k.builtInText) << k.key.toStdString();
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
