#pragma once
#include <QHash>
#include <QString>

// The command bus: the program starts every gallery build and batch
// operation by sending itself an event of class "VgNa" whose direct
// parameter "----" is the source folder's absolute path. Events are plain
// records; Send delivers them to the application object's event handler
// through the event loop, so the handler runs on the main context after the
// sender has gone on. Outside scripts reach the same handler over the session
// bus (CommandBusService.h).
class AppleEvent {
  public:
    AppleEvent() = default;
    AppleEvent(const QString &eventClass, const QString &eventID)
        : Class(eventClass), ID(eventID) {}

    QString Class;
    QString ID;
    QHash<QString, QString> Params;
    // Sent by an outside script over the session bus: nobody is there to
    // answer what the command's start would ask.
    bool SentByScript = false;
    // Taken by Send (its sender heard it was): it ends with a word, also
    // when it can no longer start once its turn comes.
    bool Taken = false;

    void SetStringParam(const QString &key, const QString &value) { Params.insert(key, value); }
    // The empty text for a parameter the event does not carry.
    QString StringParam(const QString &key) const { return Params.value(key); }
    bool HasParam(const QString &key) const { return Params.contains(key); }

    // Checks the event (CheckCommandEvent) and queues it for the application
    // object. True when it was queued; false when it was refused or there is
    // no application object to receive it (why, when given, then says
    // which). The event is handled later, on the main context; a command on
    // a folder once the commands before it on that folder have ended
    // (CommandQueue.h).
    bool Send(QString *why = nullptr) const;
};

// The creator code of the program: the class of its own command events.
inline QString CommandClass() {
    return QStringLiteral("VgNa");
}

// What an event must satisfy before anything starts: the class and ID of one
// known command (CommandTable.h); for the "VgNa" commands a direct parameter
// naming an existing folder by its absolute path; the command's text
// parameter as its row checks it; no parameter the command does not take.
// On refusal why (when given) says what was wrong.
bool CheckCommandEvent(const AppleEvent &event, QString *why = nullptr);

// Whether the program can carry out the command now (its own worker is part
// of the program; for the preferences request, the program has a
// preferences window). Only such commands are accepted from the bus.
bool CommandAvailable(const QString &eventClass, const QString &eventID);
