/*
 * Checks the movie libraries and the processor at start-up, and passes reveal requests on to the
 * desktop's file manager. The library check comes first and can end in a request to quit, while
 * the processor check only warns. A reveal goes from RevealItemInFinder to SendItemAE, which uses
 * the handler when one is set, else the session bus, else opens the enclosing folder. The handler
 * is a plain global without a lock.
 */
#include "app/ZuvuroSysteme.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Application.h"
#include "framework/ui/MessageDialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

namespace ZuvuroSysteme {

namespace {
RevealHandler revealHandler = nullptr;

// ShowModal holds the call until the alert is dismissed, so the quit request comes after the user
// has read it. Without an Application instance only the alert is shown.
void QuitAlert(const QString &message, const QString &explanation) {
    MessageDialog dialog;
    dialog.Icon = MessageDialog::GraphicStop;
    dialog.ActionButton.Caption = QStringLiteral("Quit");
    dialog.Message = message;
    dialog.Explanation = explanation;
    dialog.ShowModal();
    if (Application *app = Application::Instance())
        app->Quit();
}

bool ShowItemsInFileManager(const QString &absolutePath) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded)}
         << QString();
    // Blocks for at most 3000 ms; a timeout or a missing service comes back as an error message,
    // which gives false and leads SendItemAE to its fallback.
    QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
} // namespace

void SetRevealHandler(RevealHandler handler) {
    revealHandler = handler;
}

bool MovieVersionAccepted(quint32 value, QString *major, QString *minor) {
    // The conversion drops leading zeros: 0x07608000 becomes "7608000", so major is "7" and minor
    // "6".
    const QString hex = QString::number(value, 16).toUpper();
    const QString maj = hex.mid(0, 1);
    const QString min = hex.mid(1, 1);
    if (major)
        *major = maj;
    if (minor)
        *minor = min;
    // A character that is not a decimal digit reads as 0.
    const int number = (!maj.isEmpty() && maj[0].isDigit()) ? maj[0].digitValue() : 0;
    return number >= 7;
}

quint32 MovieLibraryVersion() {
    const unsigned format = avformat_version();
    const unsigned codec = avcodec_version();
    // swscale and avutil are only asked whether they answer; the comparison below rests on the
    // major versions of avformat and avcodec.
    if (format == 0 || codec == 0 || swscale_version() == 0 || avutil_version() == 0)
        return 0;
    // Older libraries than the headers the program was built against lack
    // what it uses.
    const bool recent = AV_VERSION_MAJOR(format) >= LIBAVFORMAT_VERSION_MAJOR &&
                        AV_VERSION_MAJOR(codec) >= LIBAVCODEC_VERSION_MAJOR;
    // MovieVersionAccepted passes the first value as 7.6 and refuses the second, so the alert then
    // ends in "6.5", not in a version number of FFmpeg's.
    return recent ? 0x07608000u : 0x06508000u;
}

void TestQuickTime() {
    const quint32 version = MovieLibraryVersion();
    if (version == 0) {
        QuitAlert(ZuvuroErreurs::ErreurQuicktimeMessage(),
                  ZuvuroErreurs::ErreurQuicktimeExplanation());
        // Without this return, 0 would also fail the version test and raise a second alert.
        return;
    }
    QString major, minor;
    if (!MovieVersionAccepted(version, &major, &minor))
        QuitAlert(ZuvuroErreurs::ErreurQuicktime(),
                  ZuvuroErreurs::ErreurQuicktimeVersionExplanation() + major + QStringLiteral(".") +
                      minor);
}

ProcessorFamily ProcessorFamilyOf(const QString &architecture) {
    const QString a = architecture.toLower();
    if (a == QLatin1String("x86_64") || a == QLatin1String("i386") || a == QLatin1String("i686") ||
        a == QLatin1String("x86"))
        return ProcessorX86;
    // The prefix covers names such as "arm64"; "aarch64" does not begin with it and needs its own
    // test.
    if (a.startsWith(QLatin1String("arm")) || a == QLatin1String("aarch64"))
        return ProcessorArm;
    return ProcessorUnknown;
}

bool ProcessorAccepted(int family) {
    return family == ProcessorArm || family == ProcessorX86;
}

void TestProcessor() {
    if (!ProcessorAccepted(ProcessorFamilyOf(QSysInfo::currentCpuArchitecture())))
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::Erreur68K(),
                               QStringLiteral("TSTPRC"));
}

void TestSystem() {
    TestQuickTime();
    TestProcessor();
}

bool SendItemAE(const QString &eventClass, const QString &eventID, const QString &target,
                const Ref<FolderItem> &item) {
    if (eventClass != QLatin1String("misc") || eventID != QLatin1String("mvis") ||
        target != QLatin1String("MACS") || !item)
        return false;
    const QString path = item->NativePath();
    // The handler's answer is final: when it returns false, neither the bus nor the folder is
    // tried.
    if (revealHandler)
        return revealHandler(path);
    if (ShowItemsInFileManager(path))
        return true;
    // No file manager answers on the bus: open the folder that holds the item.
    Ref<FolderItem> parent = item->Parent();
    // An item without a parent is opened itself.
    const QString folder = parent ? parent->NativePath() : path;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void RevealItemInFinder(const Ref<FolderItem> &item) {
    if (!SendItemAE(QStringLiteral("misc"), QStringLiteral("mvis"), QStringLiteral("MACS"), item))
        ZuvuroErreurs::Message(AlertLevel::Stop, QStringLiteral("Oops, Reveal failed unexpectedly"),
                               ZuvuroErreurs::ErreurType());
}

void BringVgNatoFront() {
    // The cast gives null without an application object or with a non-GUI one, where the widget
    // calls below must not run.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QWidget *target = QApplication::activeWindow();
    // No window is active while another program has the focus, so the first visible top-level
    // window is taken instead.
    if (!target)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow()) {
                target = w;
                break;
            }
    if (target) {
        target->raise();
        target->activateWindow();
    }
}

void BringFindertoFront() {
    // ShowItems already brings the file manager's window forward.
}

} // namespace ZuvuroSysteme
