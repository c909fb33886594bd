#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"

class CheckBox;
class Graphics;
class PagePanel;
class PushButton;
class StaticText;

// The start-up assistant: four pages that show a new user the road from a
// folder of pictures to the pages in the browser, with Previous and Next
// (Finish on the last page) and a check box that turns it off for the next
// starts. The check box writes its flag at once; the preferences file keeps
// it when the program next writes them. Escape closes it, as Finish does.
class AssistantWindow : public FormWindow {
  public:
    PushButton *PushButtonNext = nullptr;
    PushButton *PushButtonPrevious = nullptr;
    CheckBox *CheckBoxShowThisAssistant = nullptr;
    StaticText *StaticTextHeading = nullptr;
    PagePanel *PagePanelAssistant = nullptr;

    static FormTable Table();
    FormTable Form() const override { return Table(); }

  protected:
    int NumberOfSteps = 0;

    void Layout() override;
    void Event_Open() override;
    // It has no close box: Escape closes it, from any page.
    bool Event_KeyDown(const QString &key) override;

  private:
    void PushButtonNext_Action();
    void CheckBoxShowThisAssistant_Action();
    void PushButtonPrevious_Action();
    void Canvas2_Paint(Graphics &g);
    void Canvas12_Open();
};

// The single assistant, made when none exists.
Ref<AssistantWindow> Assistant();
