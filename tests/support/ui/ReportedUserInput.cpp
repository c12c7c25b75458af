#include "support/ui/ReportedUserInput.h"

#include "app/Application.h"
#include "platform/UserInputMonitor.h"

namespace {

Application &runningApplication()
{
    return *qobject_cast<Application *>(QCoreApplication::instance());
}

} // namespace

ReportedUserInput::ReportedUserInput()
{
    runningApplication().setUserInputObserver(Application::reportingTo(UserInputMonitor::shared()));
}

ReportedUserInput::~ReportedUserInput()
{
    runningApplication().setUserInputObserver({});
}
