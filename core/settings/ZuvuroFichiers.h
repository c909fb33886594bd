#pragma once
#include "framework/core/Ref.h"
#include "framework/graphics/Color.h"

#include <QString>
#include <vector>

class FolderItem;
class Picture;

// Settings model, module ZuvuroFichiers: the file-related preferences and
// gallery settings, the folder settings and their resolved folders, the
// decoration pictures and the document and recent-list handles.
//
// The image list (MyImageFiles, n) lives in core/images; the preferences
// store (prefs) with the persistence code.
namespace ZuvuroFichiers {

// --- Preferences -------------------------------------------------------------
extern QString ImagesKind;   // creator code of exported JPEG files; may be empty
extern int ImageQualitySave; // 0-1024 codec scale

// --- Gallery settings: banner, captions, index pages -------------------------
extern bool PutColorBackTitle;
extern Color ColorBackTitle;
extern bool HTMLBackAsBannerBack;
extern bool ImagesAndTexts;
extern bool ImagesDimensions;
extern QString IndexFolder; // folder setting of the index pages
extern QString IndexName;   // name of the first index page

// --- Gallery settings: thumbnails, resizing ----------------------------------
extern int ImageQuality;    // row x 256
extern int ImageQualityAll; // row x 256

// --- Gallery settings: decorations (name = the none text when not chosen) ----
extern QString CadreName;
extern int CadreIndex;
extern QString NextPreviousName;
extern int NextPreviousIndex;
extern QString HomeName;
extern int HomeIndex;
extern QString BackPlaneName;
extern int BackPlaneIndex;

// --- Gallery settings: watermark ----------------------------------------------
extern QString CopyrightString;
extern Color CopyrightColor;
extern int CopyrightPolice;       // font position
extern int CopyrightTextSize;     // row 0-47: 7 points, then 2 x row + 6
extern int CopyrightPosition;     // 0-5 corners and edges, 6 centre
extern int CopyrightTransparency; // percent 0-100
extern QString CopyrightPictureName;
extern int CopyrightPictureIndex; // 0 = stamp the text

// --- Movie --------------------------------------------------------------------
extern QString MovieDir;

// --- Special folders of the source folder --------------------------------------
extern QString OriginalsFolderName;
extern QString SkippedFolderName;
extern QString FilesFolderName;
extern Ref<FolderItem> OriginalsFolderItem;
extern Ref<FolderItem> SkippedFolderItem;
extern Ref<FolderItem> FilesFolderItem;
extern Ref<FolderItem> SelectedFolder; // the open source folder
extern Ref<FolderItem> index;          // first index page of the last gallery made
extern bool DirCalledFromHistory;

// --- Decoration pictures (meaningful only while their name is not none) ------
extern Ref<Picture> FrameTopLeft;
extern Ref<Picture> FrameTop;
extern Ref<Picture> FrameTopRight;
extern Ref<Picture> FrameLeft;
extern Ref<Picture> FrameRight;
extern Ref<Picture> FrameBottomLeft;
extern Ref<Picture> FrameBottomCenterLeft;
extern Ref<Picture> FrameBottom;
extern Ref<Picture> FrameBottomCenterRight;
extern Ref<Picture> FrameBottomRight;
extern Ref<Picture> BackPlane;
extern Ref<Picture> NextPicture;
extern Ref<Picture> PreviousPicture;
extern Ref<Picture> HomePicture;
extern Ref<Picture> CopyrightPicture;

// --- Generated page assets --------------------------------------------------------
extern Ref<Picture> Banner;
extern int wBanner;
extern int hBanner;
extern Ref<Picture> SupportImage;
extern int wSupport;
extern int hSupport;

// --- Document, preferences file and recent lists --------------------------------
extern Ref<FolderItem> Doc;      // nil while the document is untitled
extern Ref<FolderItem> pref;     // the preferences file
extern Ref<FolderItem> OldPrefs; // the previous version's preferences file
// Newest first; created with one empty slot, which alone means "empty".
extern std::vector<Ref<FolderItem>> LastFile;
extern std::vector<Ref<FolderItem>> LastFolder;

// --- Defaults -----------------------------------------------------------------------
// Every preference default (window places from the main screen's available
// area); clears ThumbsAvailable, DirtyDoc and SelectedFolder and sets Version.
void PrefsParDefaut();
// Every gallery setting default, looked up in the current language; ends
// with DirtyDoc true.
void SettingsParDefaut();

} // namespace ZuvuroFichiers
