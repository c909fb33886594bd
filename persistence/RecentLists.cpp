#include "persistence/RecentLists.h"

#include "framework/core/LocalizedText.h"

namespace ZuvuroFichiers {

QString NoHistory() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroFichiers.NoHistory"),
                                            QStringLiteral("No History"));
}

} // namespace ZuvuroFichiers
