#pragma once
#include "core/settings/SettingsModes.h"
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class FolderItem;
class PixelWriteBehind;

namespace Files {
struct FileIdentity;
}

// The runs that read many pictures (thumbnails, the make-pages resize step,
// the batch resize) prepare them on the pixel pool: each picture is read
// once, at the smallest size the codec can give that still covers every
// JPEG made of it, and each JPEG is reduced and encoded there. The run takes
// the results in its own order and writes them behind it.

namespace ZuvuroFichiers {

struct PendingState;

// One JPEG to make of a picture: its size by a sizing rule of MiniSize, and
// its quality on the codec scale.
struct Reduction {
    int Size = 0;
    SizeMode Mode = SizeMode::Width;
    int Quality = 0;
};

struct ReducedJPEG {
    QSize Size;      // by the sizing rule
    QByteArray Data; // the file's bytes; empty when it could not be made
};

struct PreparedPicture {
    QSize Full;                     // the picture's own size; invalid when it did not open
    QString Why;                    // why it did not open
    std::vector<ReducedJPEG> JPEGs; // one per reduction asked for, in order
    bool Unchanged = false;         // the file to write already holds that JPEG
    bool Opened() const { return Full.isValid(); }
};

// Pure pixel work: opens path (a movie's poster frame when movie) and makes
// each reduction, drawn as the picture tools draw it (transparent parts on
// white). Without reductions the picture is only read through when verify
// (to tell whether it opens at all), else not at all.
PreparedPicture PreparePicture(const QString &path, bool movie,
                               const std::vector<Reduction> &reductions, bool verify = false);

// The same for a picture with a backup (its first state): when the JPEG of
// reduction `again` made from backup is what the file `target` already holds,
// an earlier run (stopped part-way, or the same command once more) left it,
// and every JPEG is made from the backup as that run made them, with
// Unchanged set; so nothing is ever reduced twice by running a command again.
// Otherwise (the picture was edited since, or the settings changed) it is
// made from path as PreparePicture does.
PreparedPicture PrepareFromBackup(const QString &path, const QString &backup, const QString &target,
                                  const std::vector<Reduction> &reductions, std::size_t again);

// What became of a JPEG that a run had made for a file.
enum class WriteOutcome {
    Written,    // handed to the writes behind the run
    Unreadable, // the picture did not open; nothing written
    NameTaken,  // the JPEG's name belongs to another file, which is kept
    NotWritten  // it could not be made
};

// Writes a prepared JPEG as an export given dest does (ExportJPEG: the body
// of dest's name and ".jpg" in dest's folder, type "JPEG", the picture
// program's creator), on the pool behind the run; source is the picture it
// was made of, whose own name the JPEG may take. reason names the file that
// holds the name, or why the picture did not open.
// The writes of a run that failed: how many, and the first one's file and
// the system's words for why, for the one alert of the run.
struct WriteFailures {
    int count = 0;
    QString path, why;
    void Note(const QString &file, const QString &cause) {
        if (count++ == 0) {
            path = file;
            why = cause;
        }
    }
    // "path (why)", and how many more failed.
    QString Text() const;
};

// When state is given, the write fills it in (once the file holds the JPEG,
// or with why it could not be written). When read is given (source's file
// as it was read), the JPEG takes only the place of that very file, or a
// name that is still free (WritePictureOver).
WriteOutcome WritePreparedJPEG(PixelWriteBehind &writes, const Ref<FolderItem> &dest,
                               const Ref<FolderItem> &source, const PreparedPicture &prepared,
                               std::size_t index, QString *reason = nullptr,
                               WriteFailures *failures = nullptr,
                               const std::shared_ptr<PendingState> &state = {},
                               const Files::FileIdentity *read = nullptr);

// What a JPEG at target made of the picture source (as read) may take the
// place of: source's file as it was read when target is that file, else
// nothing (a name found free).
Files::FileIdentity PlaceToTake(const Ref<FolderItem> &target, const Ref<FolderItem> &source,
                                const Files::FileIdentity &read);

// Writes data as the file at path on the pool, in place of the file read
// describes only (WriteFileDataOver), and tells state how it went: a file
// found changed since it was read is left as it is, with state's Changed
// set.
bool WritePictureOver(const QString &path, const QByteArray &data, const Files::FileIdentity &read,
                      PendingState &state);

} // namespace ZuvuroFichiers
