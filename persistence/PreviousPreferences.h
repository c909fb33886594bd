#pragma once

namespace ZuvuroFichiers {

// Takes over the previous major version's preferences from OldPrefs
// ("Vignora preferences 3.0"), whose resource fork is read as the original
// system left it: a plain resource file or an AppleDouble companion. Values
// come from its "#WIN" and "#STR" resources, the recent documents, recent
// folders and favourites from the alias records of "LAST", "DIRS" and
// "FAVS" (records that lead nowhere are left out). True when the file was
// read to its end; false, having changed nothing, when it is missing or has
// no fork; false with an alert ("R3PREF") when its fork is damaged. The old
// file is never written.
bool PrefsReadOld();

} // namespace ZuvuroFichiers
