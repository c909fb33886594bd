#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace ZuvuroFichiers {

// Where the pictures a record names are now, told by their names and their
// contents alone. A record left in a folder that was copied, or moved to
// another disk and back, names files whose inodes are new, and a new inode
// may be one that another of the record's pictures had: only the names the
// record gave each picture, and what its file holds, still tell which
// picture is which.
struct RecordedPlace {
    // The paths it may be at now (for a picture a rename had in hand: its
    // place on the way, its new name, its former name).
    QStringList Places;
    // ContentDigestOf its file when the record was made; empty: known by its
    // name alone (a picture with nothing to lose).
    QByteArray Digest;
    // Its line, and whether the line holds a description to lose.
    QString Line;
    bool Matters = false;
};

// Per recorded picture, the one of its places that holds it (empty for a
// picture found nowhere that has nothing to lose, or one of several places
// for such a picture); none when a picture with a description to lose is
// found nowhere, or at several places that no other picture explains, and
// pictures of other lines might stand there: the record cannot tell then.
// digestAt(path) is ContentDigestOf the regular file at path (empty when
// none is there), asked once per path.
std::optional<std::vector<QString>>
FindRecordedPictures(const std::vector<RecordedPlace> &pictures,
                     const std::function<QByteArray(const QString &)> &digestAt);

} // namespace ZuvuroFichiers
