// Calls the program's command bus as a script that sends thousands of calls
// would, far faster than one gdbus process a call:
//   vg_bus_calls COUNT PREFIX
// sends COUNT calls Open([PREFIX<n>]) for n from 1 to COUNT, a few hundred
// on their way at a time, and prints how they were answered:
//   ANSWERED: <calls answered>  TRUE: <answered true>  FAILED: <no answer>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <cstdio>
#include <functional>

namespace {
constexpr int kOnTheirWay = 256;
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vg_bus_calls COUNT PREFIX\n");
        return 2;
    }
    const int count = args[1].toInt();
    const QString prefix = args[2];
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "vg_bus_calls: no session bus\n");
        return 1;
    }
    int sent = 0, answered = 0, yes = 0, failed = 0, waiting = 0;
    std::function<void()> sendMore = [&] {
        while (waiting < kOnTheirWay && sent < count) {
            ++sent;
            ++waiting;
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.vignora.Vignora"), QStringLiteral("/org/vignora/Vignora"),
                QStringLiteral("org.vignora.Vignora"), QStringLiteral("Open"));
            call << QStringList{prefix + QString::number(sent)};
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 120000), &app);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &app,
                             [&](QDBusPendingCallWatcher *w) {
                                 QDBusPendingReply<bool> reply = *w;
                                 if (reply.isError()) {
                                     ++failed;
                                 } else {
                                     ++answered;
                                     yes += reply.value() ? 1 : 0;
                                 }
                                 w->deleteLater();
                                 --waiting;
                                 sendMore();
                                 if (waiting == 0 && sent == count)
                                     app.quit();
                             });
        }
    };
    sendMore();
    if (count > 0)
        app.exec();
    std::printf("ANSWERED: %d TRUE: %d FAILED: %d\n", answered, yes, failed);
    return 0;
}
