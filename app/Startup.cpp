#include "app/Startup.h"

#include "app/AppFileTypes.h"
#include "app/AppHost.h"
#include "app/CommandBusService.h"
#include "app/QuitSignals.h"
#include "app/VignoraApp.h"

#include <QStringList>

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
    if (bus.Publish() == CommandBusService::NameTaken &&
        CommandBusService::ForwardToRunningProgram(items))
        return 0; // the program that runs already opens them
    const QuitSignals quitSignals(app);
    return app.Run(items);
}

} // namespace Startup
