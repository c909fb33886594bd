#include "app/Startup.h"

#include "app/AppFileTypes.h"
#include "app/AppHost.h"
#include "app/CommandBusService.h"
#include "app/CommandLine.h"
#include "app/QuitSignals.h"
#include "app/VignoraApp.h"

#include <QStringList>
#include <cstdio>

namespace Startup {

int Main(const QStringList &items) {
    // Every step relies on the ones before it: the layers below reach the
    // windows through the host services, the file types are named by the
    // windows and documents, the handlers need the application object.
    InstallAppHost();
    InitFileTypes();
    VignoraApp app;
    ApplicationAddMenuHandlers();
    // Scripts reach the command bus once the application object can take
    // its events; without a session bus the program runs all the same.
    CommandBusService bus;
    if (bus.Publish() == CommandBusService::NameTaken) {
        switch (CommandBusService::ForwardToRunningProgram(items)) {
        case CommandBusService::Forwarded:
            return 0; // the program that runs already opens them
        case CommandBusService::Refused:
            // It opens those it can and names the others in its alerts: a
            // second program would only say the same again.
            std::fprintf(stderr, "%s\n",
                         CommandLine::NotOpenedByRunningProgram().toLocal8Bit().constData());
            return 1;
        case CommandBusService::NotReached:
            break;
        }
    }
    const QuitSignals quitSignals(app);
    return app.Run(items);
}

} // namespace Startup
