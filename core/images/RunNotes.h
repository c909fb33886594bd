#pragma once
#include "framework/core/Ref.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class FolderItem;

namespace ZuvuroFichiers {

// What one run of a command has to tell the user at its end, gathered as
// the run goes and shown in one alert (Report): a folder of broken files
// must not hold the run with one alert per file, and a picture is named
// once however many steps of the run met it.
//
// - unreadable: files that could not be read as pictures, left as they are;
// - left alone: pictures the run failed (a backup that could not be made, a
//   name that belongs to another picture, a write that did not happen);
//   with them the alert says how many were done, and the run posts no
//   notice of success;
// - departed: pictures that left their place while the run worked (moved
//   to the Trash, renamed, unchecked, gone), each with what became of it;
//   "used" when what the run made already showed it and could not be taken
//   back (the run then posts no notice of success either).
//
// The notes are the run's own and used on its fiber only.
class RunNotes {
  public:
    // The headings a kind of run gives its lists: the batch commands skip
    // what they cannot work on, make pages leaves it out of the gallery.
    struct Wording {
        QString Unreadable;
        QString Departed;
        QString Used; // departed, and shown by what the run made
    };
    static Wording CommandWording();
    static Wording GalleryWording();

    explicit RunNotes(Wording wording = CommandWording());

    void Unreadable(const Ref<FolderItem> &file, const QString &reason = {});
    void LeftAlone(const Ref<FolderItem> &file, const QString &reason);
    void Done() { ++done_; }
    // The picture at path left; what: what became of it (WorkList tells).
    // It is named for that alone, also when a step had left it alone (its
    // going is what became of it); told again as used, it moves from the
    // skipped to the shown.
    void Departed(const QString &path, const QString &what, bool used);

    // What the run could not keep of the folder for the next run (a state
    // record it could not write), told in its own words.
    void Unkept(const QString &text) { unkept_ = text; }

    // The file was noted unreadable by this run.
    bool IsUnreadable(const Ref<FolderItem> &file) const;
    bool HasProblems() const { return !unreadable_.isEmpty() || !leftAlone_.isEmpty(); }
    // Something stands in the way of the run's notice of success: a picture
    // left alone for a failure, or one that left after the run had shown it.
    bool WithholdsSuccess() const { return !leftAlone_.isEmpty() || ShowsDeparted(); }
    // Some picture that left is shown by what the run made.
    bool ShowsDeparted() const { return !used_.isEmpty(); }
    bool IsEmpty() const {
        return !HasProblems() && departed_.isEmpty() && used_.isEmpty() && unkept_.isEmpty();
    }

    // The alert's text; empty when there is nothing to tell.
    QString Text() const;
    // Shows the one alert (without waiting: nothing depends on it) under
    // code, and starts the notes anew.
    void Report(const QString &code);

  private:
    Wording wording_;
    QStringList unreadable_;
    QSet<QString> unreadablePaths_;
    // Each line with the path it names.
    struct Line {
        QString Path;
        QString Text;
        bool operator==(const Line &other) const { return Text == other.Text; }
    };
    static QStringList Texts(const QList<Line> &lines);
    QList<Line> leftAlone_;
    QList<Line> departed_;
    QList<Line> used_;
    QString unkept_;
    int done_ = 0;
};

} // namespace ZuvuroFichiers
