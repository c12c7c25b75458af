#include "fileops/DropImportServices.h"

#include "fileops/BackgroundRunner.h"
#include "fileops/FilePromiseReader.h"
#include "fileops/MailMessageSource.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SteadyClock.h"

DropImportServices DropImportServices::standard(DropImportAlertPresenter *alertPresenter)
{
    DropImportServices services;
    services.promiseReader = &FilePromiseReader::none();
    services.mailSource = &MailMessageSource::none();
    services.alertPresenter = alertPresenter;
    services.scheduler = &Scheduler::system();
    services.wallClock = &Clock::system();
    services.steadyClock = &SteadyClock::shared();
    services.runner = &BackgroundRunner::pool();
    return services;
}
