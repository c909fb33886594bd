#include "ToolsTestSupport.h"

#include "TestSupport.h"
#include "app/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>

namespace ToolsTest {

void Reset(std::vector<Alert> *alerts) {
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroErreurs::SetAlertSink([alerts](const QString &heading, const QString &explanation) {
        if (alerts)
            alerts->push_back({heading, explanation});
    });
}

bool MakeImage(const QString &path, int width, int height, const QString &spec) {
    return TestSupport::Run(QStringLiteral("convert"),
                            {QStringLiteral("-size"),
                             QStringLiteral("%1x%2").arg(width).arg(height), spec, path}) == 0;
}

void WriteFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray ReadFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString IdentifyFormat(const QString &path, const QString &format) {
    QByteArray out;
    if (TestSupport::Run(QStringLiteral("identify"), {QStringLiteral("-format"), format, path},
                         &out) != 0)
        return {};
    return QString::fromUtf8(out).trimmed();
}

QSize Identify(const QString &path) {
    const QStringList wh = IdentifyFormat(path, QStringLiteral("%w %h")).split(' ');
    if (wh.size() != 2)
        return QSize();
    return QSize(wh[0].toInt(), wh[1].toInt());
}

QStringList Entries(const QString &folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

Ref<FolderItem> Item(const QString &path) {
    return GetFolderItem(path);
}

} // namespace ToolsTest
