#pragma once
#include <QString>

// Fixed facts about the program that several parts of it quote.
namespace AppInfo {
QString Identifier(); // reverse-domain identifier: D-Bus name, toolbar ids
QString Name();
} // namespace AppInfo
