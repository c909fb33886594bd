#include "app/AppInfo.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication qapp(argc, argv);
    qapp.setApplicationName(AppInfo::Name());
    qapp.setDesktopFileName(AppInfo::Identifier());
    // The application shell replaces this placeholder window.
    QLabel w(QStringLiteral("Vignora"));
    w.resize(640, 400);
    w.show();
    return qapp.exec();
}
