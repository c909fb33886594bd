/*
 * Gives storage to the file, gallery and decoration settings that the header declares extern. They
 * are plain globals, so assigning a number or flag here triggers nothing else. The recent lists at
 * the end are filled during start-up, so initialisers of globals in other sources must not count
 * on their slot being there.
 */
#include "core/settings/ZuvuroFichiers.h"

// The zero state: nothing here is a default; see Defaults.cpp.
namespace ZuvuroFichiers {

QString ImagesKind;
int ImageQualitySave = 0;
bool PutColorBackTitle = false;
Color ColorBackTitle;
bool HTMLBackAsBannerBack = false;
bool ImagesAndTexts = false;
bool ImagesDimensions = false;
QString IndexFolder;
QString IndexName;
// Holds the list row times 256, so row 3 is stored as 768.
int ImageQuality = 0;
int ImageQualityAll = 0;
QString CadreName;
int CadreIndex = 0;
QString NextPreviousName;
int NextPreviousIndex = 0;
QString HomeName;
int HomeIndex = 0;
QString BackPlaneName;
int BackPlaneIndex = 0;
QString CopyrightString;
Color CopyrightColor;
int CopyrightPolice = 0;
// A row, not a size in points: row 0 means 7 points, row 1 means 8 and row 47 means 100.
int CopyrightTextSize = 0;
// Zero is already a real position, so it can't serve as a sign for "not set".
int CopyrightPosition = 0;
int CopyrightTransparency = 0;
QString CopyrightPictureName;
int CopyrightPictureIndex = 0;
QString MovieDir;
QString OriginalsFolderName;
QString SkippedFolderName;
QString FilesFolderName;
Ref<FolderItem> OriginalsFolderItem;
Ref<FolderItem> SkippedFolderItem;
Ref<FolderItem> FilesFolderItem;
Ref<FolderItem> SelectedFolder;
Ref<FolderItem> index;
bool DirCalledFromHistory = false;
Ref<Picture> FrameTopLeft;
Ref<Picture> FrameTop;
Ref<Picture> FrameTopRight;
Ref<Picture> FrameLeft;
Ref<Picture> FrameRight;
Ref<Picture> FrameBottomLeft;
Ref<Picture> FrameBottomCenterLeft;
Ref<Picture> FrameBottom;
Ref<Picture> FrameBottomCenterRight;
Ref<Picture> FrameBottomRight;
Ref<Picture> BackPlane;
Ref<Picture> NextPicture;
Ref<Picture> PreviousPicture;
Ref<Picture> HomePicture;
Ref<Picture> CopyrightPicture;
Ref<Picture> Banner;
int wBanner = 0;
int hBanner = 0;
Ref<Picture> SupportImage;
int wSupport = 0;
int hSupport = 0;
Ref<FolderItem> Doc;
Ref<FolderItem> pref;
Ref<FolderItem> OldPrefs;
// Created with the one empty slot that ends the list.
std::vector<Ref<FolderItem>> LastFile(1);
// Created with the one empty slot that ends the list.
std::vector<Ref<FolderItem>> LastFolder(1);

} // namespace ZuvuroFichiers
