/*
 * Enters two file types in the framework's table under short names; the document writer asks for
 * "document" by that name in its save dialog and resource fork.
 */
#include "persistence/FileTypeSetup.h"

#include "framework/files/FileTypes.h"

namespace ZuvuroFichiers {

void RegisterFileTypes() {
    FileTypes::Register(
        {QStringLiteral("document"), QStringLiteral("VgNd"), QStringLiteral("VgNa"), {}, true});
    FileTypes::Register({QStringLiteral("settings"),
                         QStringLiteral("VgNs"),
                         QStringLiteral("VgNa"),
                         {QStringLiteral("vgs")},
                         true});
}

} // namespace ZuvuroFichiers
