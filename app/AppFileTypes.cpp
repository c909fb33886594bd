#include "app/AppFileTypes.h"

#include "framework/files/FileTypes.h"
#include "persistence/FileTypeSetup.h"

namespace FileTypes {

void Initialize() {
    // Name, type, creator, extensions; documents and settings sets are
    // self-contained container files, the preferences file an ordinary one
    // whose resources live beside it.
    Register(
        {QStringLiteral("preference"), QStringLiteral("VgNp"), QStringLiteral("VgNa"), {}, false});
    Register(
        {QStringLiteral("document"), QStringLiteral("VgNd"), QStringLiteral("VgNa"), {}, true});
    Register({QStringLiteral("any"), {}, {}, {}, false});
    Register({QStringLiteral("special/folder"),
              QStringLiteral("fold"),
              QStringLiteral("MACS"),
              {},
              false});
    Register({QStringLiteral("settings"),
              QStringLiteral("VgNs"),
              QStringLiteral("VgNa"),
              {QStringLiteral("vgs")},
              true});
    // The document code declares its own two types the same way; letting it
    // have the last word keeps one place that decides how they are stored.
    ZuvuroFichiers::RegisterFileTypes();
}

} // namespace FileTypes

void InitFileTypes() {
    FileTypes::Initialize();
}
