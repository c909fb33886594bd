#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <vector>

class FolderItem;
class Picture;

// The decoration library VignoraPlugins: frames, button sets, home buttons,
// backgrounds and watermark pictures, found in the user's overlay first and
// then in the program's resource folder. Every name is matched without
// regard to case ("Frames", "NextPrevious", "BackPlanes", "BottomCenterLeft"
// reach the same items as their canonical forms), and every name taken from
// settings must be one file name: anything else finds nothing.
namespace ZuvuroFichiers {

// The ten frame pieces, in the order they are loaded into the pictures.
const QStringList &FramePieceNames();

// --- frames (the chosen set is CadreName)
// The piece of the chosen set read as a picture, the first of .gif, .jpg,
// .png; nil when CadreName is none or nothing is found. Alerts "GTCDRS".
Ref<Picture> GetCadreFromString(const QString &piece);
// The ten pieces of the chosen set into FrameTop and the rest, each nil when
// it cannot be read; while no set is chosen the pictures stay as they are
// (the pages use them only while one is).
void LoadFramePictures();
// The piece file of the chosen set; nil when CadreName is none or the piece
// is missing. Alerts "GTEXCD".
Ref<FolderItem> GetExistingCadre(const QString &piece);
// The folder holds all ten pieces (each as .gif, .jpg or .png). Alerts
// "HSFRSD" for a nil folder.
bool Has10Sides(const Ref<FolderItem> &folder);
// The piece's name in a generated site: the set folder's name followed by
// the piece file's name ("WhiteMat" + "top.png"). A missing piece raises
// NilObjectException to the caller.
QString GetDestinationCadreName(const QString &piece);
// Copies source into folder under newName, replacing a file of that name
// only once the copy is complete; a file that bears source's own name in
// folder is left alone. Nil arguments raise NilObjectException; whether the
// copy succeeded is not examined.
void CopyFileAndRenameDestination(const Ref<FolderItem> &source, const Ref<FolderItem> &folder,
                                  const QString &newName);

// --- next and previous buttons (the chosen set is NextPreviousName)
// The set's button read as a picture (.gif, else .jpg); nil when
// NextPreviousName is none. Alerts "RDNXIM" / "RDPRIM".
Ref<Picture> GetNextFromString(const QString &setName);
Ref<Picture> GetPreviousFromString(const QString &setName);
// The file of button "next" or "previous" of the chosen set. Alerts "GTEXNP".
Ref<FolderItem> GetExistingNextPrevious(const QString &button);
// The folder holds both buttons (as .gif or .jpg). Alerts "HSTWDR".
bool Has2Directions(const Ref<FolderItem> &folder);
// The button's name in a generated site ("RoundDark" + "next.gif"). A
// missing button raises NilObjectException to the caller.
QString GetDestinationNextPreviousName(const QString &button);

// --- single-file entries (the name is the file name with its extension)
Ref<Picture> GetHomeFromString(const QString &name);      // alerts "RDHMIM"
Ref<Picture> GetBackPlaneFromString(const QString &name); // alerts "RDBKPL"
// The watermark picture with its transparency as its mask (a PNG by its
// extension or its type "PNGf"). Alerts "RDCPRG", also for a PNG that
// cannot be read.
Ref<Picture> GetCopyrightPictureFromString(const QString &name);

// The file of a home button or background entry (nil when name is none or
// not one file name); the copy workers and the preview use it.
Ref<FolderItem> GetHomeFile(const QString &name);
Ref<FolderItem> GetBackPlaneFile(const QString &name);

// The usable entries of a library folder ("frames", "nextprevious", "Home",
// "backplanes", "copyrights"), as the settings drawer offers them: the
// overlay's entries first, then the shipped ones not already given, each in
// the folder's order; frame and button sets only when complete, files only
// when their name does not begin with ".".
std::vector<Ref<FolderItem>> DecorationEntries(const QString &kind);

} // namespace ZuvuroFichiers
