#include "app/AppleEvent.h"

#include "app/CommandQueue.h"
#include "app/VignoraApp.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

struct CommandRow {
    const char *Class;
    const char *ID;
    const char *Extra; // the one text parameter it takes, or nullptr
};

// The commands in the order the handler tests them.
const CommandRow kCommands[] = {
    {"aevt", "pref", nullptr}, {"VgNa", "MKPG", nullptr}, {"VgNa", "RIMG", "NAME"},
    {"VgNa", "MKIC", nullptr}, {"VgNa", "ERIC", nullptr}, {"VgNa", "MKTS", nullptr},
    {"VgNa", "MKCP", "NAME"},  {"VgNa", "RSZI", nullptr}, {"VgNa", "MKQT", nullptr},
    {"VgNa", "CCRE", "CREA"},  {"VgNa", "RORG", nullptr},
};

const CommandRow *FindCommand(const QString &eventClass, const QString &eventID) {
    for (const CommandRow &row : kCommands)
        if (eventClass == QLatin1String(row.Class) && eventID == QLatin1String(row.ID))
            return &row;
    return nullptr;
}

bool Refuse(QString *why, const QString &text) {
    if (why)
        *why = text;
    return false;
}

} // namespace

bool CheckCommandEvent(const AppleEvent &event, QString *why) {
    // Four-character codes are compared exactly, as the codes on disk are.
    const CommandRow *row = FindCommand(event.Class, event.ID);
    if (!row)
        return Refuse(why, QStringLiteral("unknown command %1/%2").arg(event.Class, event.ID));
    const QString direct = QStringLiteral("----");
    const QString extra = row->Extra ? QString::fromLatin1(row->Extra) : QString();
    for (auto it = event.Params.cbegin(); it != event.Params.cend(); ++it) {
        if (it.key() == extra)
            continue;
        if (it.key() == direct && event.Class == CommandClass())
            continue;
        return Refuse(
            why, QStringLiteral("parameter \"%1\" is not taken by %2").arg(it.key(), event.ID));
    }
    if (event.Class != CommandClass())
        return true;

    const QString path = event.StringParam(direct);
    Ref<FolderItem> folder = GetFolderItem(path);
    if (!folder || !folder->Exists() || !folder->Directory())
        return Refuse(why,
                      QStringLiteral("\"----\" must be the absolute path of an existing folder"));

    if (event.ID == QLatin1String("RIMG")) {
        // The base of the new file names: it must stay inside the folder.
        // An empty base is fine: the pictures are then named by number.
        const QString base = event.StringParam(extra);
        if (!base.isEmpty() && !Files::IsOneComponent(base))
            return Refuse(why, QStringLiteral("\"NAME\" must be one file name"));
    } else if (event.ID == QLatin1String("CCRE")) {
        const QString code = event.StringParam(extra);
        if (code.size() > 4)
            return Refuse(why, QStringLiteral("\"CREA\" must have at most four characters"));
        if (!Text::IsUserCode(code))
            return Refuse(why, QStringLiteral("\"CREA\" must be a four-character code"));
    }
    return true;
}

bool AppleEvent::Send() const {
    if (!CheckCommandEvent(*this) || !CommandAvailable(Class, ID))
        return false;
    if (!QCoreApplication::instance() || !VignoraApp::Exists())
        return false;
    const AppleEvent copy = *this;
    // Delivered by the event loop: the sender goes on first, as it would
    // with an event sent to the program itself. What a starter does not
    // catch goes to the unhandled-exception event, as for any other event of
    // the loop.
    auto deliver = [copy] {
        CallGuarded([&copy] {
            if (VignoraApp::Exists())
                App()->HandleAppleEvent(copy);
        });
    };
    // A command on a folder waits for the one at work there (or is refused
    // when too many wait already); it is never taken and then lost.
    if (Class == CommandClass())
        return CommandQueue::Take(StringParam(QStringLiteral("----")), deliver);
    QTimer::singleShot(0, QCoreApplication::instance(), deliver);
    return true;
}
