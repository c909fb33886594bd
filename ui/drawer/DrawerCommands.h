#pragma once
#include <QString>

class FloatSettingsWindow;

// The drawer's command buttons (the Tools, Copyright and Quicktime pages):
// each sends one command of the command bus on the open source folder and
// never waits for the work it starts.
namespace DrawerCommands {

// Whether a button marks the document modified before it sends.
enum class Marks { Document, Nothing };

// Sends command id ("RIMG", "MKCP"...) on the open folder, with the text
// parameter key ("NAME", "CREA") when given. Without a folder nothing
// happens. A button that marks the document sets its modified mark only:
// running a batch command is no change of the settings, so the
// settings-set bar keeps its row. A command the bus refuses shows
// "error while sending request" with the reason.
void Send(FloatSettingsWindow &w, const QString &id, Marks marks, const QString &key = QString(),
          const QString &text = QString());

} // namespace DrawerCommands
