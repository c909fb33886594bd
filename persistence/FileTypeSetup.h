#pragma once

namespace ZuvuroFichiers {

// Declares the program's own file types: "document" (type 'VgNd') and
// "settings" (type 'VgNs', extension "vgs"), both creator 'VgNa' and kept as
// self-contained resource containers. Called once at start, before any
// document or settings set is written or read.
void RegisterFileTypes();

} // namespace ZuvuroFichiers
