#include "support/FileOperationsSettled.h"

#include "fileops/FileOperationManager.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/EventLoop.h"

#include <QDate>
#include <QDateTime>
#include <QThreadPool>
#include <QTime>
#include <QTimeZone>

bool waitForFileOperationsToSettle()
{
    drainEvents();
    const bool settled = waitUntil([] {
        FileOperationManager &operations = FileOperationManager::shared();
        return operations.transfersBeingChecked() == 0 && operations.operationQueue().activeThreadCount() == 0
               && FileOperationProgressTracker::shared().activeOperations().value().isEmpty();
    });
    drainEvents();
    return settled;
}

void forgetFileOperationResults()
{
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    tracker.clearErrors();
    // Far enough ahead that every failure-free result, also one dated by a fake clock, has aged
    // out of the history.
    tracker.pruneHistory(QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
}
