// Minimal desktop services for the end-to-end tests, appending what they are
// asked to the file named by the first argument:
//   org.freedesktop.Notifications.Notify: app<TAB>summary<TAB>body<TAB>x-vignora-name
//   org.freedesktop.FileManager1.ShowItems: reveal<TAB>uri<TAB>uri...
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

// Stands in for the desktop's notification service and keeps a log instead of showing anything.
// Session::Notifications reads that log and takes only lines of exactly four tab-separated fields,
// so the number and order of fields written here must match it.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    explicit FakeNotifications(const QString &logPath) : log_(logPath) {}

  public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                             const QString &summary, const QString &body,
                             const QStringList &actions, const QVariantMap &hints, int timeout) {
        (void)replacesId;
        (void)appIcon;
        (void)actions;
        (void)timeout;
        // The file is opened for each call and closed when the method returns, so the line is on
        // disk before the caller gets its reply.
        QFile file(log_);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            // A post named "Folder read" ends in a tab and that name, which the reader takes as
            // field 3. Without the hint the name is empty, but its tab is still written and the
            // line keeps four fields.
            const QString line = appName + QLatin1Char('\t') + summary + QLatin1Char('\t') + body +
                                 QLatin1Char('\t') +
                                 hints.value(QStringLiteral("x-vignora-name")).toString() +
                                 QLatin1Char('\n');
            file.write(line.toUtf8());
        }
        // Counts before returning, so the first id is 1; the notification protocol does not allow
        // 0 as an id.
        return ++lastId_;
    }
    Q_SCRIPTABLE QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    Q_SCRIPTABLE void CloseNotification(uint id) { (void)id; }
    // QtDBus sends the return value and the three reference parameters back as four output
    // arguments.
    Q_SCRIPTABLE QString GetServerInformation(QString &vendor, QString &version, QString &spec) {
        vendor = QStringLiteral("Vignora tests");
        version = QStringLiteral("1");
        spec = QStringLiteral("1.2");
        return QStringLiteral("fake-notifications");
    }

  private:
    QString log_;
    uint lastId_ = 0;
};

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    explicit FakeFileManager(const QString &logPath) : log_(logPath) {}

  public Q_SLOTS:
    // A reveal of one file gives a line of two fields, which Session::Notifications passes over
    // although both services share the log.
    Q_SCRIPTABLE void ShowItems(const QStringList &uris, const QString &startupId) {
        (void)startupId;
        QFile file(log_);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write(
                (QStringList{QStringLiteral("reveal")} + uris).join(QLatin1Char('\t')).toUtf8() +
                "\n");
    }

  private:
    QString log_;
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vg_fake_notifications LOGFILE\n");
        return 2;
    }
    FakeNotifications service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is taken, so a client that waits for the name finds
    // the object already there.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "vg_fake_notifications: cannot take the bus name\n");
        return 1;
    }
    FakeFileManager fileManager(QString::fromLocal8Bit(argv[1]));
    // This name is taken last; whoever waits for it can count on the notification service as well.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                            QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        std::fprintf(stderr, "vg_fake_notifications: cannot take the file manager's name\n");
        return 1;
    }
    return app.exec();
}

#include "FakeNotifications.moc"
