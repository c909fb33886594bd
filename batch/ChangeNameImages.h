#pragma once
#include "batch/BatchWorker.h"

#include <QHash>

// Renaming in series: every picture of the work list is named Reference, a
// running number of at least NumChiffres digits from StartNumbering, and its
// own extension. A name that is taken (or refused) leaves that file as it
// was. The lines of the folder's descriptions file follow their pictures to
// their new places in the folder's order. Started by ZuvuroInterface::MakeNames.
class ChangeNameImages : public BatchWorker {
  public:
    QString Reference;                    // the base of the new names; may be shortened
    std::vector<Ref<FolderItem>> MyFiles; // the work list

    // The new name of the file at index j of the work list (shortens
    // Reference when the name would be too long).
    QString NewName(const QString &currentName, int j);

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();

  private:
    // The accepted files in the order the folder reader meets them (the
    // folder's, then its skipped folder's), as absolute paths.
    QStringList ReaderOrder() const;
    void CarryDescriptions(const QStringList &before, const QHash<QString, QString> &renamed);
};
