#include "core/images/LeftOutFiles.h"

#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QDebug>
#include <QSet>

namespace {

// Not pictures, and no news to the user: the descriptions, the sounds that
// go with pictures, and the pages a gallery written into its own folder
// leaves there.
bool OwnOrCompanion(const QString &name) {
    if (name.startsWith(QLatin1Char('.')) ||
        name.compare(ZuvuroFichiers::kDescriptionsFileName, Qt::CaseInsensitive) == 0)
        return true;
    for (const char *end : {".wav", ".html", ".htm", ".css", ".js", ".php"})
        if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    return false;
}

// The files named so far in this run.
QSet<QString> &Named() {
    static QSet<QString> named;
    return named;
}

} // namespace

LeftOutFiles::LeftOutFiles(Ref<FolderItem> folder) : folder_(std::move(folder)) {}

void LeftOutFiles::Consider(const Ref<FolderItem> &entry) {
    if (!entry || OwnOrCompanion(entry->Name()) || !Files::IsRegularFile(entry->NativePath()))
        return;
    const QString path = entry->NativePath();
    if (Named().contains(path))
        return;
    Named().insert(path);
    (ZuvuroFichiers::LeftOutForBeingEmpty(entry) ? empty_ : names_) << entry->Name();
}

void LeftOutFiles::Log() {
    const QString folder = folder_ ? folder_->NativePath() : QString();
    const auto log = [&](QStringList &names, const char *key) {
        if (names.isEmpty())
            return;
        qInfo().noquote() << "Vignora:"
                          << Localization::GetLocalizedString(QString::fromLatin1(key))
                                 .arg(folder, names.join(QStringLiteral(", ")));
        names.clear();
    };
    log(names_, "ReadOrigin.LeftOut");
    log(empty_, "ReadOrigin.LeftOutEmpty");
}
