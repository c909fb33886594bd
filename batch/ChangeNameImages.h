#pragma once
#include "batch/BatchWorker.h"
#include "core/images/RenameJournal.h"

#include <functional>

// Renaming in series: every picture of the work list is named Reference, a
// running number of at least NumChiffres digits from StartNumbering, and its
// own extension. Pictures that already bear a name of the series head the
// list, by their numbers, so that a second run with the same base finishes
// the series a first one began and a run over a whole series changes
// nothing. Each description stays with its picture throughout, however the
// run ends (RenameJournal.h). A picture whose new name is taken by a file
// that keeps its own, or that the system will not rename, keeps its name
// and is named in the run's alert; the run then posts no "Images renamed".
// Started by ZuvuroInterface::MakeNames.
class ChangeNameImages : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "ChangeNameImages";

    QString Reference;                    // the base of the new names; may be shortened
    std::vector<Ref<FolderItem>> MyFiles; // the work list

    // The new name of the file at index j of the work list (shortens
    // Reference when the name would be too long).
    QString NewName(const QString &currentName, int j);
    // The number of a name of the series of Reference (the base, digits, an
    // extension), -1 for any other name.
    int SeriesNumber(const QString &name) const;

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();

  private:
    void SeriesFirst();
    // The moves, each picture through the record's hidden folder; the record
    // ends (Conclude) before the run goes on or stops.
    void RenameThroughRecord(const std::vector<ZuvuroFichiers::RenameJournal::Move> &moves,
                             const std::vector<Ref<FolderItem>> &movers);
    // One step of one picture: true when it went; a failure inside it is
    // that picture's, named with its cause in the run's alert.
    bool OnePicture(const Ref<FolderItem> &file, const std::function<bool()> &step);
};
