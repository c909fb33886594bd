#pragma once
#include <QString>

// Fixed facts about the program that several parts of it quote.
namespace AppInfo {
QString Identifier(); // reverse-domain identifier: D-Bus name, toolbar ids
QString Name();
// The version the command line and the package metadata give ("4.0").
QString Version();
// The package information of the application bundle ("Vignora Pro 4.0") and
// the long version with the maker's line, as the about box and the
// start-up assistant show them.
QString PackageInfo();
QString LongVersion();
} // namespace AppInfo
