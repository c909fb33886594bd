#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/EditField.h"
#include "framework/ui/RadioButton.h"
#include "widgets/SettingsBinder.h"

class Canvas;
class CheckBox;
class DragItem;
class PopupMenu;
class PushButton;
class TabPanel;

// The preferences window: five pages of the application preferences, shown
// from the settings model when it opens and assigned back through the
// registry on Save. The web
// browser and picture-program codes follow their controls at once (the pages
// written meanwhile already carry them); Cancel puts them back.
class WindowPrefsWindow : public FormWindow {
  public:
    // The control arrays, one class each, as the form builds them.
    class RadioBrowser : public RadioButton {
        using RadioButton::RadioButton;
    };
    class edit : public EditField {
        using EditField::EditField;
    };
    class RadioProgram : public RadioButton {
        using RadioButton::RadioButton;
    };

    // True while Event_Open fills the controls: the confirmations and the
    // pop-ups' icons stay quiet meanwhile.
    bool Opening = false;

    TabPanel *TabPanelSection = nullptr;
    PopupMenu *PopupMenuBrowser = nullptr;
    PopupMenu *PopupMenuProgram = nullptr;
    Canvas *Browser = nullptr;
    Canvas *CvImagesKind = nullptr;
    PushButton *PushSave = nullptr;
    PushButton *PushCancel = nullptr;

    // The member of a control array.
    edit *Edit(int index) const { return Get<edit>(QStringLiteral("edit"), index); }
    RadioBrowser *RadioBrowserAt(int index) const {
        return Get<RadioBrowser>(QStringLiteral("RadioBrowser"), index);
    }
    RadioProgram *RadioProgramAt(int index) const {
        return Get<RadioProgram>(QStringLiteral("RadioProgram"), index);
    }

    void RefreshBrowserIcon();
    void RefreshProgramIcon();

    // The window's form: its properties and controls, with the setting each
    // control shows.
    static FormTable Table();
    FormTable Form() const override { return Table(); }
    // Binds the controls that name a setting to the window's binder.
    FormOptions Options() override;

    // The creator code a pop-up row names: "Safari (sfri)" gives "sfri".
    static QString RowCode(const QString &rowText);

  protected:
    void CreateControls() override;
    void Event_Open() override;
    void Event_EnableMenuItems() override;

  private:
    void TabPanelSection_Open();
    void TabPanelSection_Change();
    void RadioBrowser_Action(int index);
    void edit_DropObject(int index, DragItem &item, int action);
    void edit_Open(int index);
    void edit_TextChange(int index);
    void PopupMenuBrowser_Change();
    void CheckTypeSup_Action();
    void CheckExtSup_Action();
    void CheckBoxBackupImages_Action();
    void CheckBoxAlwaysSaveWithoutPrompting_Action();
    void RadioProgram_Action(int index);
    void PopupMenuProgram_Change();
    void CheckBoxAlwaysAskToSaveVNPDocuments_Action();
    void RadioShowDiaporama100pourcent_Action();
    void RadioShowDiaporamaFitToScreen_Action();
    void CheckFitifBigger_Action();
    void CheckFitifSmaller_Action();
    void PushSave_Action();
    void PushCancel_Action();
    void AddMenuHandlers();
    bool _FileClose_Action();

    bool Confirm(const QString &key, const QString &defaultText);
    void FitChecked();
    void ShowCodeIcon(Canvas *canvas, const QString &code, bool transparent);
    void WriteIconsToPreferencesFork();
    void RestoreCodes();

    // The controls show their settings through the binder and wait for
    // Save; the browser and program codes, the radio pairs and the enabling
    // are the window's own code.
    SettingsBinder binder_{SettingsBinder::Writes::OnSave};
    SettingsRegistry::Subscription following_;
    QString browsAtOpen_, imagesKindAtOpen_;
};

// The single preferences window, made when none exists.
Ref<WindowPrefsWindow> WindowPrefs();
// Shows the preferences window modally; when it is open already it comes to
// the front instead (a second request while it is shown).
void ShowPreferencesModal();
// The same as a sheet of parent (the browser window's toolbar).
void ShowPreferencesWithin(Window *parent);
