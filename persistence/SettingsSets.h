#pragma once

namespace ZuvuroFichiers {

// Applies the chosen settings set again: the named set selected in the
// preferences when its file holds one, else the default settings. Ends with
// the document marked modified.
void ReadSettings();

} // namespace ZuvuroFichiers
