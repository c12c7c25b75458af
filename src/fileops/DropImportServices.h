#pragma once

#include "fileops/DropStagingArea.h"

class BackgroundRunner;
class Clock;
class DropImportAlertPresenter;
class FilePromiseReader;
class MailMessageSource;
class Scheduler;

// What a drop import uses besides the drag itself. Every pointer must outlive the imports
// started with it (the standard ones live as long as the process).
struct DropImportServices
{
    const FilePromiseReader *promiseReader = nullptr;
    MailMessageSource *mailSource = nullptr;
    // Null: an import that yields nothing is only logged.
    DropImportAlertPresenter *alertPresenter = nullptr;
    Scheduler *scheduler = nullptr;    // deadlines and poll intervals, main thread
    const Clock *wallClock = nullptr;  // dates in file names
    const Clock *steadyClock = nullptr; // how long files have stayed unchanged
    BackgroundRunner *runner = nullptr; // listings and image decoding
    DropStagingArea staging;
    // How long a reported promised file may take to appear on disk.
    double promisedFileWaitSeconds = 3.0;
    // How long the mail application may take to give a dragged message's source before the
    // drop ends as a failed export (as long as the wait for older-style promised images).
    double mailExportWaitSeconds = 30.0;

    // The platform's services: no file promises, no mail application, real timers.
    static DropImportServices standard(DropImportAlertPresenter *alertPresenter = nullptr);
};
