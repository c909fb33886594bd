#include "ui/drawer/MoviePage.h"

#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/ui/EditField.h"
#include "ui/drawer/DrawerCommands.h"
#include "ui/drawer/DrawerLists.h"
#include "ui/drawer/FloatSettings.h"

namespace {

// The text is stored as typed (an empty field too); only a count no movie
// can be made with is brought back to the largest one.
void KeepFramesPerEffect(FloatSettingsWindow &w) {
    if (Text::IntVal(ZuvuroStrings::QuicktimeFramePerEffect) <= MoviePage::MostFramesPerEffect)
        return;
    const QString most = QString::number(MoviePage::MostFramesPerEffect);
    DrawerLists::Store("ZuvuroStrings.QuicktimeFramePerEffect", most);
    w.Get<EditField>(QStringLiteral("EditFramePerEffect"))->SetText(most);
}

} // namespace

std::vector<ChangeRule> MoviePage::ChangeRules() {
    return {
        {.Control = "EditFramePerEffect", .AfterWrite = KeepFramesPerEffect},
    };
}

void MoviePage::PushButtonQuicktime1_Action() {
    DrawerCommands::Send(w_, QStringLiteral("MKQT"), DrawerCommands::Marks::Nothing);
}
