// The preferences window: built from its table, filled from the settings and
// stored back on Save; the file it writes is read by Python's plistlib.
#include "core/host/Questions.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/TabPanel.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/PreferencesSetup.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/prefs/WindowPrefs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The window as its form builds it, before the fill.
class UnfilledPrefs : public WindowPrefsWindow {
  protected:
    // The empty override keeps the stored settings out of the controls, so a comparison with
    // Table() sees only what the table itself built.
    void Event_Open() override {}
};

class PreferencesWindow : public TestSupport::WithPreferences<> {
  protected:
    // A fatal failure in the base class's SetUp ends this one too, before the lines below work on
    // preferences that were not set up.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WithPreferences::SetUp());
        // Tests move to other pages and Save and Cancel both store the page, so each test starts
        // again from page 0.
        ZuvuroInterface::SelectedPrefTab = 0;
        // The confirmations are answered Yes unless a test says otherwise.
        ZuvuroInterface::SetQuestionAnswerer([this](const ZuvuroInterface::Question &q) {
            // Alerts come through here as well as confirmations, so the length of the list tells
            // how often the user was spoken to.
            questions_ << q.Explanation;
            // Read at the moment of the question, through the captured this, so a test can change
            // answer_ after SetUp has run.
            return answer_;
        });
    }
    // WindowPrefs() hands back the window that is already open. One left over by a test would
    // reach the next test still filled with the old settings, so it is closed here.
    void TearDown() override {
        if (auto w = ExistingSingleWindow<WindowPrefsWindow>())
            w->Close();
        // The answerer holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        ZuvuroInterface::SetQuestionAnswerer(nullptr);
    }

    // An index of -1 stands for a control known by its name alone. Controls that share a name,
    // such as the four "edit" fields, are told apart by 0 to 3.
    template <class C> static C *Find(WindowPrefsWindow &w, const QString &name, int index = -1) {
        return w.Get<C>(name, index);
    }
    // Goes through the button, so the checks that can refuse a Save run as well. The work is done
    // when Push returns: the tests read the settings on the next line.
    static void Save(WindowPrefsWindow &w) { w.PushSave->Push(); }

    // The preferences file as Python reads it.
    QJsonObject FileAsPythonReadsIt() {
        QByteArray out;
        // Lists and byte strings at the top level are left out because json.dumps cannot write
        // bytes; numbers, Booleans and strings come through under their own keys.
        const QString script = QStringLiteral(
            "import json,plistlib,sys\n"
            "d=plistlib.load(open(sys.argv[1],'rb'))\n"
            "print(json.dumps({k:v for k,v in d.items() if not isinstance(v,(list,bytes))}))\n");
        // With -c the script takes the place of argv[0], so the path of the preferences file
        // arrives as sys.argv[1].
        const int rc = TestSupport::Run(
            QStringLiteral("python3"),
            {QStringLiteral("-c"), script, ZuvuroFichiers::pref->AbsolutePath()}, &out);
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. If Python
        // fails, the output is no JSON and the caller gets an empty object, whose values read as
        // 0, false or "".
        EXPECT_EQ(rc, 0) << out.toStdString();
        return QJsonDocument::fromJson(out).object();
    }

    // The reply to every question: 1 is Yes, 0 is No.
    int answer_ = 1;
    // The explanations of the questions asked so far, oldest first. A test that counts only part
    // of its run clears the list beforehand.
    QStringList questions_;
};

} // namespace

// Makes the window directly and not through WindowPrefs(), which would give the filled one.
// Differences in the tab panel's rows are let through, because its captions are replaced on
// opening; the captions are checked by themselves instead.
TEST_F(PreferencesWindow, BuiltFromItsTable) {
    // Codes the pop-ups know, so that the fields' Open leaves them as built.
    ZuvuroStrings::Brows = QStringLiteral("sfri");
    ZuvuroFichiers::ImagesKind = QStringLiteral("prvw");
    auto w = MakeRef<UnfilledPrefs>();
    w->Create();
    // The tab panel's Open puts the catalogue's captions on four pages.
    for (const QString &d : TestSupport::FormDifferences(*w, WindowPrefsWindow::Table()))
        if (!d.startsWith(QLatin1String("TabPanelSection: rows is")))
            ADD_FAILURE() << d.toStdString();
    // Captions count from 0, so 4 is the last of the five pages.
    auto *tabs = Find<TabPanel>(*w, "TabPanelSection");
    EXPECT_EQ(tabs->Caption(1), "Files");
    EXPECT_EQ(tabs->Caption(2), "Images");
    EXPECT_EQ(tabs->Caption(4), "Alerts");
    // Control names are found whatever their case: both spellings must lead to the same object.
    EXPECT_EQ(w->Control("Edit", 3), w->Control("edit", 3));
    EXPECT_TRUE(Find<EditField>(*w, "edit", 0)->AcceptTabs());
    EXPECT_EQ(Find<EditField>(*w, "edit", 1)->LimitText(), 0);
    // A creator code is four characters long, as in "sfri", and the field is limited to that.
    EXPECT_EQ(Find<EditField>(*w, "edit", 2)->LimitText(), 4);
    w->Close();
}

TEST_F(PreferencesWindow, ScreenshotsOfEveryPage) {
    // With the extra type switched on and given a code, its field is pictured enabled and with
    // text in it.
    ZuvuroStrings::BoolTypeSup = true;
    ZuvuroStrings::TypeSup = QStringLiteral("TIFF");
    Ref<WindowPrefsWindow> w = WindowPrefs();
    const QStringList shots =
        TestSupport::SaveFormScreenshots(*w, WindowPrefsWindow::Table(), "WindowPrefs");
    EXPECT_EQ(shots.size(), 6); // the window and its five pages
    for (const QString &s : shots)
        EXPECT_TRUE(QFile::exists(s)) << s.toStdString();
}

// Every check box that shows a Boolean, both ways round: the fill shows the
// setting (inverted where the box says the opposite), and Save stores the
// box's new value.
TEST_F(PreferencesWindow, EveryCheckBoxShowsAndStoresItsSetting) {
    // Setting points at the live global, so the same entry serves to store a value before the fill
    // and to read the result after Save. Inverse marks a box whose words say the opposite of its
    // setting. With BackupImages true the box is off; ticking it and saving makes the setting
    // false.
    struct Case {
        const char *Control;
        bool *Setting;
        bool Inverse;
    };
    const Case cases[] = {
        {"CheckSupport", &ZuvuroHTML::Support, false},
        {"CheckGIFf", &ZuvuroStrings::TypeGif, false},
        {"CheckJPEG", &ZuvuroStrings::TypeJPG, false},
        {"CheckPNGf", &ZuvuroStrings::TypePNG, false},
        {"CheckMooV", &ZuvuroStrings::TypeMooV, false},
        {"CheckMPEG", &ZuvuroStrings::typeMPEG, false},
        {"CheckDAVI", &ZuvuroStrings::typeDAVI, false},
        {"CheckTypeSup", &ZuvuroStrings::BoolTypeSup, false},
        {"CheckGif", &ZuvuroStrings::ExtGif, false},
        {"CheckJpg", &ZuvuroStrings::ExtJPG, false},
        {"Checkpng", &ZuvuroStrings::ExtPNG, false},
        {"Checkmov", &ZuvuroStrings::ExtMOV, false},
        {"Checkmpg", &ZuvuroStrings::extMPG, false},
        {"Checkavi", &ZuvuroStrings::extAVI, false},
        {"CheckExtSup", &ZuvuroStrings::BoolExtSup, false},
        {"CheckFitifBigger", &ZuvuroInterface::FitIfBigger, false},
        {"CheckFitifSmaller", &ZuvuroInterface::FitIfSmaller, false},
        {"CheckBoxBackupImages", &ZuvuroStrings::BackupImages, true},
        {"CheckBoxAlwaysSaveWithoutPrompting", &ZuvuroStrings::AutomaticSaving, false},
        {"CheckBoxAlwaysAskToSaveVNPDocuments", &ZuvuroStrings::NeverSaveVNPDocs, true},
        {"CheckBoxDoNotShowAssistantAtStartup", &ZuvuroInterface::DoNotShowAssistantAtStartup,
         false},
        {"CheckBoxDoNotShowFullscreenHelp", &ZuvuroInterface::DoNotShowFullscreenHelp, false},
    };
    for (const Case &c : cases) {
        for (bool stored : {true, false}) {
            SCOPED_TRACE(std::string(c.Control) + (stored ? " true" : " false"));
            // Must come before the assignments below, which it would otherwise overwrite. It also
            // clears what the previous round saved.
            ZuvuroFichiers::PrefsParDefaut();
            // The other fit box on, so that either may go off alone.
            ZuvuroInterface::ShowDiaporamaFitToScreen = true;
            // Set before the case's own value, because two of the cases are these very settings
            // and must have the last word.
            ZuvuroInterface::FitIfBigger = ZuvuroInterface::FitIfSmaller = true;
            *c.Setting = stored;
            // Opened only now, as the fill reads the setting on opening. Each round gets a new
            // window because the Save of the round before closed the last one.
            Ref<WindowPrefsWindow> w = WindowPrefs();
            auto *box = Find<CheckBox>(*w, c.Control);
            // For two Booleans, != turns the value round when Inverse is true: stored true and
            // Inverse true give an unticked box.
            EXPECT_EQ(box->Value(), stored != c.Inverse);
            // Some boxes ask for confirmation here; answer_ is still 1, so the change stands.
            box->SetValue(!box->Value());
            Save(*w);
            // Holds for inverted boxes too: the box was flipped, so the setting flips, whichever
            // way the two correspond.
            EXPECT_EQ(*c.Setting, !stored);
            EXPECT_TRUE(w->IsClosed());
        }
    }
}

// The pop-ups, fields, radio buttons and the tab panel: what the fill shows
// for a stored value, and what Save stores after a change.
TEST_F(PreferencesWindow, EveryOtherControlShowsAndStoresItsSetting) {
    using W = WindowPrefsWindow;
    // One round trip, run in the order of the fields: Store sets the globals, Shown checks the
    // filled window, Change works a control, and Stored checks the globals after Save.
    struct Case {
        const char *Name;
        std::function<void()> Store;
        std::function<void(W &)> Shown;
        std::function<void(W &)> Change;
        std::function<void()> Stored;
    };
    auto popup = [](W &w, const char *name) { return w.Get<PopupMenu>(name); };
    auto field = [](W &w, const char *name, int i = -1) { return w.Get<EditField>(name, i); };
    // Stored numbers are not always what the pop-up says. NumChiffres 3 is row 2, and row 4 stores
    // 5. DiaporamaPeriod is no count of seconds: 7 shows as "20 sec", while row 5 stores 6. Image
    // quality 512 is row 2 and row 4 stores 1024. In the numbering field the leading digits count,
    // so "12ab" gives 12, and an empty field gives 0.
    const Case cases[] = {
        {"PopNumChiffres", [] { ZuvuroStrings::NumChiffres = 3; },
         [&](W &w) { EXPECT_EQ(popup(w, "PopNumChiffres")->ListIndex(), 2); },
         [&](W &w) { popup(w, "PopNumChiffres")->SetListIndex(4); },
         [] { EXPECT_EQ(ZuvuroStrings::NumChiffres, 5); }},
        {"EditFieldStartNumbering", [] { ZuvuroStrings::StartNumbering = 7; },
         [&](W &w) { EXPECT_EQ(field(w, "EditFieldStartNumbering")->Text(), "7"); },
         [&](W &w) { field(w, "EditFieldStartNumbering")->SetText("12ab"); },
         [] { EXPECT_EQ(ZuvuroStrings::StartNumbering, 12); }},
        {"EditFieldStartNumbering empty", [] { ZuvuroStrings::StartNumbering = 7; }, [](W &) {},
         [&](W &w) { field(w, "EditFieldStartNumbering")->SetText(""); },
         [] { EXPECT_EQ(ZuvuroStrings::StartNumbering, 0); }},
        {"PopupImageQualitySave", [] { ZuvuroFichiers::ImageQualitySave = 512; },
         [&](W &w) { EXPECT_EQ(popup(w, "PopupImageQualitySave")->ListIndex(), 2); },
         [&](W &w) { popup(w, "PopupImageQualitySave")->SetListIndex(4); },
         [] { EXPECT_EQ(ZuvuroFichiers::ImageQualitySave, 1024); }},
        {"EditSmall", [] { ZuvuroStrings::small = "mini"; },
         [&](W &w) { EXPECT_EQ(field(w, "EditSmall")->Text(), "mini"); },
         [&](W &w) { field(w, "EditSmall")->SetText("_t"); },
         [] { EXPECT_EQ(ZuvuroStrings::small, "_t"); }},
        {"PopupMenuThumbsPrefixSuffix", [] { ZuvuroStrings::after = true; },
         [&](W &w) { EXPECT_EQ(popup(w, "PopupMenuThumbsPrefixSuffix")->ListIndex(), 1); },
         [&](W &w) { popup(w, "PopupMenuThumbsPrefixSuffix")->SetListIndex(0); },
         [] { EXPECT_FALSE(ZuvuroStrings::after); }},
        {"PopupAutomaticDiaporamaPeriod", [] { ZuvuroInterface::DiaporamaPeriod = 7; },
         [&](W &w) { EXPECT_EQ(popup(w, "PopupAutomaticDiaporamaPeriod")->Text(), "20 sec"); },
         [&](W &w) { popup(w, "PopupAutomaticDiaporamaPeriod")->SetListIndex(5); },
         [] { EXPECT_EQ(ZuvuroInterface::DiaporamaPeriod, 6); }},
        {"TabPanelSection", [] { ZuvuroInterface::SelectedPrefTab = 3; },
         [](W &w) { EXPECT_EQ(w.TabPanelSection->Value(), 3); },
         [](W &w) { w.TabPanelSection->SetValue(1); },
         [] { EXPECT_EQ(ZuvuroInterface::SelectedPrefTab, 1); }},
        {"edit(0)",
         [] {
             // The field is enabled only while its box is ticked, so the box's setting is stored
             // along with the code.
             ZuvuroStrings::BoolTypeSup = true;
             ZuvuroStrings::TypeSup = "TIFF";
         },
         [&](W &w) {
             EXPECT_EQ(field(w, "edit", 0)->Text(), "TIFF");
             EXPECT_TRUE(field(w, "edit", 0)->Enabled());
         },
         [&](W &w) { field(w, "edit", 0)->SetText("PICT"); },
         [] { EXPECT_EQ(ZuvuroStrings::TypeSup, "PICT"); }},
        {"edit(1)", [] { ZuvuroStrings::ExtSup = "tif"; },
         [&](W &w) {
             EXPECT_EQ(field(w, "edit", 1)->Text(), "tif");
             // The box for the extra extension is off here, so the field is disabled; its text is
             // saved all the same.
             EXPECT_FALSE(field(w, "edit", 1)->Enabled());
         },
         [&](W &w) { field(w, "edit", 1)->SetText("webp"); },
         [] { EXPECT_EQ(ZuvuroStrings::ExtSup, "webp"); }},
        {"RadioShowDiaporamaFitToScreen",
         [] {
             ZuvuroInterface::ShowDiaporamaFitToScreen = true;
             ZuvuroInterface::FitIfBigger = ZuvuroInterface::FitIfSmaller = false;
         },
         [](W &w) {
             // Fitting with nothing to fit turns both kinds on.
             EXPECT_TRUE(w.Get<RadioButton>("RadioShowDiaporamaFitToScreen")->Value());
             EXPECT_TRUE(w.Get<CheckBox>("CheckFitifBigger")->Value());
             EXPECT_TRUE(w.Get<CheckBox>("CheckFitifSmaller")->Value());
         },
         [](W &w) { w.Get<RadioButton>("RadioShowDiaporama100pourcent")->SetValue(true); },
         [] {
             EXPECT_FALSE(ZuvuroInterface::ShowDiaporamaFitToScreen);
             // The fill turned this on although false was stored, and Save keeps what the box
             // showed, even with fitting now switched off.
             EXPECT_TRUE(ZuvuroInterface::FitIfBigger);
         }},
        {"browser from the pop-up", [] { ZuvuroStrings::Brows = "MSIE"; },
         [](W &w) {
             // "MSIE" has a row of its own, so the list's radio button is on and the field for a
             // typed code is disabled.
             EXPECT_EQ(w.PopupMenuBrowser->ListIndex(), 1);
             EXPECT_TRUE(w.RadioBrowserAt(0)->Value());
             EXPECT_FALSE(w.Edit(2)->Enabled());
         },
         [](W &w) { w.PopupMenuBrowser->SetListIndex(3); },
         [] { EXPECT_EQ(ZuvuroStrings::Brows, "OWEB"); }},
        {"browser typed", [] { ZuvuroStrings::Brows = "abcd"; },
         [](W &w) {
             // No row has the code "abcd". The pop-up is left without a selection, and the second
             // radio button and its field take over.
             EXPECT_EQ(w.PopupMenuBrowser->ListIndex(), -1);
             EXPECT_TRUE(w.RadioBrowserAt(1)->Value());
             EXPECT_FALSE(w.PopupMenuBrowser->Enabled());
             EXPECT_EQ(w.Edit(2)->Text(), "abcd");
             EXPECT_TRUE(w.Edit(2)->Enabled());
         },
         [](W &w) { w.Edit(2)->SetText("wxyz"); }, [] { EXPECT_EQ(ZuvuroStrings::Brows, "wxyz"); }},
        {"program, none stored", [] { ZuvuroFichiers::ImagesKind = ""; },
         [](W &w) {
             // An empty code has no row either, so it counts as a typed one with nothing typed
             // yet.
             EXPECT_TRUE(w.RadioProgramAt(1)->Value());
             EXPECT_EQ(w.Edit(3)->Text(), "");
             EXPECT_TRUE(w.Edit(3)->Enabled());
         },
         [](W &w) {
             // The row is picked while the typed code is still the chosen source. Switching to the
             // first radio button then makes the row's code, "8BIM", the one that is saved.
             w.PopupMenuProgram->SetListIndex(3);
             w.RadioProgramAt(0)->SetValue(true);
         },
         [] { EXPECT_EQ(ZuvuroFichiers::ImagesKind, "8BIM"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Defaults first, then the case's own value, so that no case depends on what an earlier
        // one saved.
        ZuvuroFichiers::PrefsParDefaut();
        c.Store();
        Ref<WindowPrefsWindow> w = WindowPrefs();
        c.Shown(*w);
        c.Change(*w);
        Save(*w);
        c.Stored();
        EXPECT_FALSE(ZuvuroStrings::ThumbsAvailable);
    }
}

TEST_F(PreferencesWindow, SaveWritesTheFileAndTheIconsBesideIt) {
    // The box is inverted, so this starts it ticked. Unticking it below turns backups off, and the
    // file must then hold true.
    ZuvuroStrings::BackupImages = false;
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01f"
    // would be a single character. Python must read the extension back as "tif".
    ZuvuroStrings::ExtSup = QString::fromLatin1("ti\x01"
                                                "f"); // a control character by hand
    Ref<WindowPrefsWindow> w = WindowPrefs();
    Find<PopupMenu>(*w, "PopupAutomaticDiaporamaPeriod")->SetListIndex(5); // "10 sec"
    Find<PopupMenu>(*w, "PopupImageQualitySave")->SetListIndex(4);
    Find<CheckBox>(*w, "CheckBoxBackupImages")->SetValue(false);
    // Checked before Save, so the one question can only have come from the box.
    ASSERT_EQ(questions_.size(), 1) << "turning backups off is confirmed";
    Save(*w);
    const QJsonObject file = FileAsPythonReadsIt();
    EXPECT_EQ(file.value("DiaporamaPeriod").toInt(), 6);
    EXPECT_EQ(file.value("ImageQualitySave").toInt(), 1024);
    EXPECT_EQ(file.value("BackupImages").toBool(), true);
    EXPECT_EQ(file.value("extsup").toString(), "tif");

    // The two icons in the file's resource fork, kept in its companion.
    EXPECT_TRUE(QFile::exists(config_.path() + "/._Vignora preferences 4.0.plist"));
    // Opened afresh from the preferences file, so the icons are read back as stored. Number 2000
    // is the browser's and 2001 that of the image program.
    Ref<ResourceFork> fork = ZuvuroFichiers::pref->OpenResourceFork();
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->ResourceName("PNGf", 2000), "browser");
    EXPECT_EQ(fork->ResourceName("PNGf", 2001), "ImagesKind");
    // Data that is no picture gives a null image of size 0 x 0, so this checks the decoding as
    // well as the size.
    EXPECT_EQ(QImage::fromData(fork->GetResourceData("PNGf", 2000)).size(), QSize(32, 32));
}

// Values that no pop-up row shows come only from a file edited by hand: the
// fill goes on past them, and Save keeps them and everything else as stored.
TEST_F(PreferencesWindow, StoredValuesWithoutARowSurviveSave) {
    // This and the next two values lie outside what their pop-ups offer, and page 12 is beyond the
    // last of the five. The Booleans further down are set to see that they come through the same
    // Save.
    ZuvuroStrings::NumChiffres = 9;
    ZuvuroInterface::DiaporamaPeriod = 0;
    ZuvuroFichiers::ImageQualitySave = 5000;
    ZuvuroInterface::SelectedPrefTab = 12;
    ZuvuroStrings::BackupImages = true;
    ZuvuroStrings::NeverSaveVNPDocs = true;
    ZuvuroInterface::FitIfSmaller = true;
    Ref<WindowPrefsWindow> w = WindowPrefs();
    EXPECT_EQ(Find<PopupMenu>(*w, "PopNumChiffres")->ListIndex(), -1);
    EXPECT_EQ(Find<PopupMenu>(*w, "PopupAutomaticDiaporamaPeriod")->ListIndex(), -1);
    // A page that does not exist falls back to the first one.
    EXPECT_EQ(w->TabPanelSection->Value(), 0);
    EXPECT_FALSE(Find<CheckBox>(*w, "CheckBoxBackupImages")->Value());
    EXPECT_TRUE(questions_.isEmpty()) << "the fill asks nothing";
    Save(*w);
    EXPECT_EQ(ZuvuroStrings::NumChiffres, 9);
    EXPECT_EQ(ZuvuroInterface::DiaporamaPeriod, 0);
    EXPECT_EQ(ZuvuroFichiers::ImageQualitySave, 5000);
    EXPECT_TRUE(ZuvuroStrings::BackupImages);
    EXPECT_TRUE(ZuvuroStrings::NeverSaveVNPDocs);
    EXPECT_TRUE(ZuvuroInterface::FitIfSmaller);
}

TEST_F(PreferencesWindow, ConfirmationsAnsweredNoPutTheBoxBack) {
    // Set before the window is opened, so each question in this test is answered No.
    answer_ = 0;
    ZuvuroStrings::AutomaticSaving = false;
    Ref<WindowPrefsWindow> w = WindowPrefs();
    for (const char *name : {"CheckBoxBackupImages", "CheckBoxAlwaysAskToSaveVNPDocuments"}) {
        auto *box = Find<CheckBox>(*w, name);
        // Were the box already off, setting it to false would change nothing and ask nothing, and
        // the check below would prove nothing.
        ASSERT_TRUE(box->Value()) << name;
        // The question is asked and the box put back within this call, so the next line can read
        // the result at once.
        box->SetValue(false);
        EXPECT_TRUE(box->Value()) << name;
    }
    // This box asks in the other direction, when it is ticked.
    auto *autoSave = Find<CheckBox>(*w, "CheckBoxAlwaysSaveWithoutPrompting");
    autoSave->SetValue(true);
    EXPECT_FALSE(autoSave->Value());
    // One question for each box: putting a box back must not ask again.
    EXPECT_EQ(questions_.size(), 3);
}

TEST_F(PreferencesWindow, CodesAreCheckedAndCancelPutsThemBack) {
    ZuvuroStrings::Brows = "sfri";
    ZuvuroFichiers::ImagesKind = "prvw";
    Ref<WindowPrefsWindow> w = WindowPrefs();
    // Makes the typed code the source before anything is typed into its field.
    w->RadioBrowserAt(1)->SetValue(true);
    // Fewer than four characters are accepted too.
    w->Edit(2)->SetText("ab");
    EXPECT_EQ(ZuvuroStrings::Brows, "ab") << "a typed code is in force at once";
    w->Edit(2)->SetText(QString::fromLatin1("a\x07"));
    EXPECT_EQ(ZuvuroStrings::Brows, "ab") << "a control character is no code";
    w->Edit(2)->SetText(QString::fromUtf8("a\u20AC"));
    EXPECT_EQ(ZuvuroStrings::Brows, "ab") << "nor is a character beyond Latin-1";
    w->RadioProgramAt(1)->SetValue(true);
    w->Edit(3)->SetText(QString::fromLatin1("GKO\xA9"));
    EXPECT_EQ(ZuvuroFichiers::ImagesKind, QString::fromLatin1("GKO\xA9"));
    w->TabPanelSection->SetValue(2);
    w->PushCancel->Push();
    // Cancel has to undo codes that were already in force, not merely skip storing them. The page
    // is the exception: it is kept.
    EXPECT_EQ(ZuvuroStrings::Brows, "sfri");
    EXPECT_EQ(ZuvuroFichiers::ImagesKind, "prvw");
    EXPECT_EQ(ZuvuroInterface::SelectedPrefTab, 2);
    EXPECT_EQ(WindowPrefs()->TabPanelSection->Value(), 2) << "reopens on the page left";
}

TEST_F(PreferencesWindow, SaveRefusesAnAffixThatBreaksFileNames) {
    // One character more than the 250 that the end of this test expects to be accepted.
    const QString longAffix(251, QLatin1Char('x'));
    for (const QString &affix :
         {QStringLiteral("a/b"), QStringLiteral("a") + QChar(0) + "b", longAffix}) {
        ZuvuroStrings::small = "small";
        // Changed below to row 4, which would store 5. It must still be 2 after the refusal, which
        // shows that the affix is checked before any setting is written.
        ZuvuroStrings::NumChiffres = 2;
        Ref<WindowPrefsWindow> w = WindowPrefs();
        w->Get<EditField>("EditSmall")->SetText(affix);
        w->Get<PopupMenu>("PopNumChiffres")->SetListIndex(4);
        // Leaves only what Save itself says to be counted.
        questions_.clear();
        Save(*w);
        EXPECT_EQ(questions_.size(), 1) << "one alert";
        EXPECT_FALSE(w->IsClosed());
        EXPECT_EQ(ZuvuroStrings::small, "small");
        EXPECT_EQ(ZuvuroStrings::NumChiffres, 2) << "nothing stored";
        // The refused window is still open and WindowPrefs() would return it again. Cancel closes
        // it, so the next affix meets a newly filled one.
        w->PushCancel->Push();
    }
    // The longest affix that still leaves room for a short name is taken.
    Ref<WindowPrefsWindow> w = WindowPrefs();
    w->Get<EditField>("EditSmall")->SetText(QString(250, QLatin1Char('x')));
    Save(*w);
    EXPECT_TRUE(w->IsClosed());
}

TEST_F(PreferencesWindow, ASecondRequestBringsTheOpenWindowToTheFront) {
    Ref<WindowPrefsWindow> w = WindowPrefs();
    ASSERT_TRUE(w->Visible());
    ShowPreferencesModal(); // would wait for the window if it made a new one
    EXPECT_EQ(WindowPrefs(), w);
    // The request for a modal window must not turn the open one modal.
    EXPECT_FALSE(w->IsModal());
}

// A dropped program's creator comes from its PkgInfo: no more than its eight
// bytes are read, and only from a plain file.
TEST_F(PreferencesWindow, ProgramCreatorsReadFromPkgInfoSafely) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/App.app/Contents"));
    const QString info = dir.path() + "/App.app/Contents/PkgInfo";
    // PkgInfo holds a four-character type followed by a four-character creator: "APPL", then
    // "abcd". The text after these eight bytes must not show up in the result.
    TestSupport::WriteFile(info, "APPLabcdAND MUCH MORE");
    EXPECT_EQ(ZuvuroInterface::GetCrea(GetFolderItem(dir.path() + "/App.app")), "abcd");
    // mkfifo fails if the name is taken, so the plain file has to go first.
    QFile::remove(info);
    ASSERT_EQ(::mkfifo(info.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(ZuvuroInterface::GetCrea(GetFolderItem(dir.path() + "/App.app")), "")
        << "a pipe is never opened (it would wait for a writer)";
}
