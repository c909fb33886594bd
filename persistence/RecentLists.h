#pragma once
#include <QString>

namespace ZuvuroFichiers {

// Caption of the single entry of an empty recent-documents or recent-folders
// list.
QString NoHistory();

// Longest recent list: ten entries.
constexpr int kRecentUbound = 9;

} // namespace ZuvuroFichiers
