/*
 * Lets the drawer tests answer editor sheets and see what a change left behind. TypeInNextEditor
 * starts a timer and returns at once, so it is called before the action that opens a modal editor;
 * the timer then finds the sheet, notes what it shows and presses a button. The other helpers read
 * the settings registry, the drawer and the shared test host, on which a file-scope listener
 * counts the preview's rebuilds.
 */
#include "tests/ui_drawer/DrawerTestSupport.h"

#include "core/settings/PreviewRule.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/Window.h"
#include "tests/support/host/TestHost.h"
#include "ui/drawer/FloatSettings.h"

#include <QTimer>

namespace DrawerTest {

std::shared_ptr<EditorSeen> TypeInNextEditor(const QString &text, bool ok,
                                             std::function<void()> after) {
    // Shared by the caller and the timer's handler, so either may let go first; Answered stays
    // false when no editor ever came.
    auto seen = std::make_shared<EditorSeen>();
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        for (int i = 0; i < Window::WindowCount(); ++i) {
            Ref<Window> w = Window::WindowAt(i);
            if (!w || !w->IsModal() || !w->Name().startsWith(QStringLiteral("Editor")))
                continue;
            // Stopped before anything is answered: after and the button may run events, and a
            // second tick would answer the same sheet again.
            timer->stop();
            timer->deleteLater();
            auto *field = w->Get<EditField>(QStringLiteral("EditChamp"));
            seen->Answered = true;
            seen->Window = w->Name();
            seen->Title = w->Title();
            seen->Remark = w->Get<StaticText>(QStringLiteral("StaticRemarque"))->Text();
            seen->Text = field->Text();
            seen->Spoken = field->Widget()->accessibleName();
            field->SetText(text);
            if (after)
                after();
            w->Get<PushButton>(ok ? QStringLiteral("PushOk") : QStringLiteral("PushCancel"))
                ->Push();
            return;
        }
    });
    timer->start();
    return seen;
}

std::map<QString, SettingsRegistry::Value> AllSettings() {
    std::map<QString, SettingsRegistry::Value> all;
    for (const SettingsRegistry::Row &row : SettingsRegistry::Rows())
        all[row.name] = SettingsRegistry::Current(row);
    return all;
}

QString Stored(const char *setting) {
    return SettingsRegistry::StoredText(
        SettingsRegistry::Current(*SettingsRegistry::Find(setting)));
}

bool CustomRowShown(const FloatSettingsWindow &drawer) {
    auto *sets = drawer.Get<PopupMenu>(QStringLiteral("PopupSettings"));
    // Row 1 is where the custom set shows; the count comes first, so that row is read only when it
    // exists.
    return sets->ListCount() > 1 && sets->ListIndex() == 1 && sets->List(1) == "Custom";
}

bool Marked() {
    return ZuvuroStrings::DirtyDoc && TestSupport::TheTestHost().Modified;
}

namespace {

// The HTML preview learns of a change from the registry alone, and asks its
// rule whether to rebuild: the tests count, on the test host, the rebuilds
// the preview would make (and those the shell asks for).
const SettingsRegistry::Subscription previewStandIn =
    SettingsRegistry::Listen([](const QString &name) {
        if (PreviewRule::RebuildsAtOnce(name))
            ++TestSupport::TheTestHost().HTMLPreviewRefreshes;
    });

} // namespace

int PreviewRebuilds() {
    return TestSupport::TheTestHost().HTMLPreviewRefreshes;
}

} // namespace DrawerTest
