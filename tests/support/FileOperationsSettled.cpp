#include "support/FileOperationsSettled.h"

#include "fileops/FileOperationManager.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/EventLoop.h"

#include <QThreadPool>

bool waitForFileOperationsToSettle()
{
    drainEvents();
    const bool settled = waitUntil([] {
        return FileOperationManager::shared().operationQueue().activeThreadCount() == 0
               && FileOperationProgressTracker::shared().activeOperations().value().isEmpty();
    });
    drainEvents();
    return settled;
}
