#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;

// What every generated site receives besides the user's pictures: the title
// banner, the badge and the lightbox scripts.
namespace ZuvuroFichiers {

// Draws the page title (or, for a folder other than the open source folder,
// the folder's name) into Banner and writes it as "banner.png" into the
// output folder's files folder, created when missing. Alerts "CREBAN"; a
// full disk is passed on (DiskFullException) to the command, which stops.
void CreateBanner(const Ref<FolderItem> &outputFolder);

// Writes the badge as "support.jpg" into the output folder's files folder
// (no handler of its own: a files folder that cannot be resolved raises to
// the caller).
void CreateSupport(const Ref<FolderItem> &outputFolder);
// Writes the badge as "support.jpg" into dest, created when missing, and
// sets SupportImage, wSupport and hSupport. Alerts "CRESUP".
void CreateSupport(const Ref<FolderItem> &outputFolder, const Ref<FolderItem> &dest);

// True when file is a banner or a badge that CreateBanner or CreateSupport
// wrote, as opposed to a picture of the user's that bears the same name.
bool IsOwnBanner(const Ref<FolderItem> &file);
bool IsOwnBadge(const Ref<FolderItem> &file);

// Replaces the output folder's "js" by a copy of the resource folder
// "lightbox" (one picture over the page) or "lightbox2" (sets with next and
// previous, on Prototype and script.aculo.us). Alert "LIGBX1" / "LIGBX2".
void CreateLightbox(const Ref<FolderItem> &outputFolder);
void CreateLightbox2(const Ref<FolderItem> &outputFolder);

// Removes a folder with everything in it, giving way after each item; links
// are removed as links, never followed. An item that cannot be removed is
// left in place (and so is its folder). Alerts "DELFOL".
void DeleteFolder(const Ref<FolderItem> &folder);

// Where the lightbox set takes the libraries it runs on when its resource
// folder does not carry them (a build tree): the system's copies of
// Prototype and script.aculo.us, by file name; "" for another name.
QString SystemScriptPath(const QString &fileName);

} // namespace ZuvuroFichiers
