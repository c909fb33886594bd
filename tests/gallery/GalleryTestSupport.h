#pragma once
#include "framework/core/Ref.h"
#include "gallery/MakeAllHTML.h"
#include "tests/support/KeptSettings.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

class FolderItem;

namespace GalleryTest {

struct Alert {
    QString heading;
    QString explanation;
};

// A run of the gallery writer with everything it touches outside its folder
// kept in one temporary folder: HOME and XDG_DATA_HOME (so the Trash is a
// private one), alerts and notifications collected instead of shown, and the
// settings at their defaults; every setting is put back as it was when the
// sandbox goes.
class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    QString Root() const { return root_.path(); }
    // A new folder under the sandbox.
    QString MakeFolder(const QString &relative);
    std::vector<Alert> alerts;
    QStringList notifications;

  private:
    TestSupport::KeptSettings settings_; // made first, put back last
    QTemporaryDir root_;
    QByteArray oldHome_, oldData_;
    bool hadHome_ = false, hadData_ = false;
};

// The worker with its inner steps reachable for the tests.
class OpenMakeAll : public MakeAllHTML {
  public:
    using MakeAllHTML::Dif_HTMLF_IdxF;
    using MakeAllHTML::Dif_HTMLF_ImgF;
    using MakeAllHTML::Dif_HTMLF_OrigF;
    using MakeAllHTML::Dif_HTMLF_PictF;
    using MakeAllHTML::Dif_IdxF_HTMLF;
    using MakeAllHTML::Dif_IdxF_PictF;
    using MakeAllHTML::DifFold;
    using MakeAllHTML::EcrireHEAD;
    using MakeAllHTML::EcrireTitle;
    using MakeAllHTML::LegendeInImage;
    using MakeAllHTML::z;
};

// A picture drawn by ImageMagick.
bool MakeImage(const QString &path, int width, int height,
               const QString &spec = QStringLiteral("gradient:skyblue-tan"));
// The thumbnails of every picture in folder, as the thumbnail worker makes
// them at the current settings.
void MakeThumbnails(const QString &folder);
// Chooses the frame set and loads its ten pieces, as choosing it in the
// drawer does.
void LoadFrame(const QString &set);
// Drives the event loop until every worker (fiber) has ended; false when
// some did not end within 90 seconds.
bool WaitForAllWorkers();
// Starts a make-all worker on folder and drives the event loop until it has
// ended; false when it did not end in time.
bool RunMakeAll(const Ref<FolderItem> &folder, Ref<OpenMakeAll> *worker = nullptr);

QByteArray ReadFile(const QString &path);
// Addresses (HREF, SRC, background) of the page at path that lead to no file,
// as Python's HTML parser reads the page; "" in the list on a parser failure.
QStringList BrokenLinks(const QString &path, QStringList *links = nullptr);

// The thumbnail entries of a gallery's index pages as Python's HTML parser
// reads them (tests/gallery/gallery_entries.py): one object per entry with
// "thumbnail", "thumbnail_exists", "description", "page" and "picture".
// Empty on a parser failure.
QJsonArray IndexEntries(const QString &index);

} // namespace GalleryTest
