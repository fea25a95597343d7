#include "shell/Application.h"

#include "shell/ErrorHandler.h"
#include "ui/DialogService.h"

TavrionApplication::TavrionApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Messages of the layers below the windows are shown with the program's dialogs.
    DialogService::setInstance(nullptr);
}

bool TavrionApplication::notify(QObject* receiver, QEvent* event) { return notifyReporting(this, receiver, event); }

bool TavrionApplication::notifyReporting(QApplication* app, QObject* receiver, QEvent* event)
{
    try {
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        ErrorHandler::current().handleCurrentException();
    }
    return false;
}
