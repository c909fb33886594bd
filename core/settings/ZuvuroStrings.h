#pragma once
#include "core/settings/SettingsModes.h"
#include "framework/core/Ref.h"

#include <QString>

class Picture;

// Settings model, module ZuvuroStrings: preferences, gallery settings and
// run-time flags that every window and worker reads and assigns directly.
// Every global starts in the zero state (false, 0, empty, nil); the defaults
// come only from ZuvuroFichiers::PrefsParDefaut and
// ZuvuroFichiers::SettingsParDefaut.
//
// ZuvuroStrings::LastIndex lives with the image list (core/images).
// The module's interface texts are in ZuvuroStringsTexts.h.
namespace ZuvuroStrings {

// --- Run-time state --------------------------------------------------------
extern bool DirtyDoc;           // the document has changes no file holds
extern bool Quitting;           // a quit is under way
extern bool ThumbsAvailable;    // thumbnails exist and match the settings
extern bool ShowSettingsWindow; // the settings drawer is to be shown
extern bool ShowPreviewWindow;  // the HTML preview window is to be shown
extern QString Crea;            // creator code shared by all pictures, or empty
extern int Version;             // the application's major version
extern bool CheckedImages;      // set by the new-document reset; nothing reads it

// The browser window's picture state.
extern bool Dirty;              // the shown picture has unsaved edits
extern Ref<Picture> PicPreview; // the shown picture
extern Ref<Picture> PicStock;   // untouched copy for the contrast dialog
extern Ref<Picture> PicTravail; // working copy of the edit commands
extern int ZoomInTheZoomWindow; // magnifier factor

// --- Preferences: file kinds ----------------------------------------------
extern bool TypeGif;
extern bool TypeJPG;
extern bool TypePNG;
extern bool TypeMooV;
extern bool typeMPEG;
extern bool typeDAVI;
extern bool BoolTypeSup;
extern QString TypeSup;
extern bool ExtGif;
extern bool ExtJPG;
extern bool ExtPNG;
extern bool ExtMOV;
extern bool extMPG;
extern bool extAVI;
extern bool BoolExtSup;
extern QString ExtSup;

// --- Preferences: programs, thumbnail names, renaming, saving ---------------
extern QString Brows;      // creator code written into every page
extern QString small;      // thumbnail name affix
extern bool after;         // the affix follows the name body
extern int NumChiffres;    // digits of the renaming sequence numbers
extern int StartNumbering; // first renaming sequence number
extern bool BackupImages;  // true: NO backup copy into the originals folder
extern bool AutomaticSaving;
extern bool NeverSaveVNPDocs;

// --- Preferences: settings drawer, sets, windows ----------------------------
extern int SettingsPrefTab;
extern int SelectedSettingsNumber;
extern QString SelectedSettingsName;
extern int PreviewHTMLTop;
extern int PreviewHTMLLeft;
extern int PreviewHTMLHeight;
extern int PreviewHTMLWidth;
// Kept by the preferences only; nothing else uses them.
extern int FloatToolsTop;
extern int FloatToolsLeft;
extern bool ShowToolsWindow;
extern int ToolsPrefTab;

// --- Gallery settings: page head, title, colours ----------------------------
extern QString HTMLDescription;
extern QString Keywords;
extern bool HTMLinEntetePiedPage;
extern bool EntetePiedPageImagesAsIndex;
extern QString PageTitle;
extern bool TitlePut;
extern bool TitleAsBanner;
extern int TextSize; // row 0-8 of the title size list
extern int police;   // title font, position in the font list
extern bool PutColorTitle;
extern bool PutColorhtml;
extern bool PutColorText;
extern bool PutColorLien;
extern bool PutColorLienVisit;
extern bool PutColorLienActif;

// --- Gallery settings: links, index pages, slideshow, folders ---------------
extern ModeSetting<LinkTarget> PutTargetWindow;
extern QString StringPrevious;
extern QString StringNext;
extern QString StringHome;
extern QString StringSlideshow;
extern bool ThumbsInTable;
extern int NumberColumns;
extern int TableBorder;
extern QString PosInTable; // "top", "middle" or "bottom"
extern int ThumbsBorder;
extern bool LimitImagePage;
extern int NumberImagePage;
extern bool PutDescription;
extern bool FilesSizes;
extern bool MakeSlideshow;
extern int HTMLSlideShowDelay; // row 0-12 of the delay list
extern QString htmldir;        // folder setting of the picture pages
extern QString minidir;        // folder setting of the thumbnails

// --- Gallery settings: thumbnails, resizing, movie ---------------------------
extern bool CreaMin;
extern int Taille;
extern ModeSetting<SizeMode> Size4Thumbs;
extern bool ResizeImagesWhileAll;
extern int TailleAll;
extern ModeSetting<SizeMode> Size4Pics;
extern int QuicktimeDuration; // row 0-19: (row + 1) x 12 frames per picture
extern QString QuicktimeFramePerEffect;

// --- Text helpers -----------------------------------------------------------
// n copies of s; empty for n <= 0.
QString StringOf(const QString &s, int n);
// "512 bytes", "2 K", "5 Mb" with the localized unit word. 64-bit: movies
// and large pictures pass 2 GB.
QString FormatSize(qint64 bytes);
// The first n characters of s when n > 0; s unchanged otherwise.
QString Gauche(const QString &s, int n);
// The text after the last "."; empty without a dot or after a final dot.
QString GetExtensionFromString(const QString &s);
// The text before the first "."; s itself without a dot.
QString GetBodyFromString(const QString &s);

} // namespace ZuvuroStrings

namespace ZuvuroStrings {

// The application's major version, which every stored file carries.
int ApplicationMajorVersion();

// The none text that decoration names take when nothing is chosen: the
// catalogue's ZuvuroStrings.none when it is "<none>" or "<aucun>", else the
// one of those two that fits the language (never empty).
QString NoneName();

// True for a decoration name that stands for "nothing chosen": the none text
// of the current language, or of any language the program ships ("<none>",
// "<aucun>"), since documents and settings sets keep the text of the language
// they were stored in. The empty name (settings never given their defaults)
// counts as none too, so that no reader takes it for a decoration folder.
bool IsNoneName(const QString &name);

} // namespace ZuvuroStrings
