#pragma once
#include "core/settings/SettingsRegistry.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

// What the drawer's tests share: the editor sheets answered as a user
// would, and every setting's value for before-and-after comparisons.
class FloatSettingsWindow;

namespace DrawerTest {

// What the editor sheet showed when it was answered.
struct EditorSeen {
    bool Answered = false;
    QString Window; // "Editor" or "EditorLine"
    QString Title;
    QString Remark;
    QString Text;   // its field as it opened
    QString Spoken; // its field's name for a screen reader
};

// Types text into the next editor sheet and presses OK (or Cancel), running
// after before the button (a question that follows the editor, say).
std::shared_ptr<EditorSeen> TypeInNextEditor(const QString &text, bool ok = true,
                                             std::function<void()> after = {});

std::map<QString, SettingsRegistry::Value> AllSettings();

// A setting as documents store it.
QString Stored(const char *setting);

// What the change rule leaves on the drawer and the test host: the custom
// row chosen in the settings-set bar; the document and its window marked;
// the HTML preview's rebuilds.
bool CustomRowShown(const FloatSettingsWindow &drawer);
bool Marked();
int PreviewRebuilds();

} // namespace DrawerTest
