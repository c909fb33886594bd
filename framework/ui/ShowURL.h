#pragma once
#include <QString>
#include <functional>

// Opens a web address (or a mailto link) in the desktop's browser or mail
// program. Whether that worked is not reported: the desktop may open it
// later, or ask the user first.
void ShowURL(const QString &address);

// Tests and scripted runs see the addresses instead; nullptr gives the
// desktop back.
using URLOpener = std::function<void(const QString &address)>;
void SetURLOpener(URLOpener opener);
