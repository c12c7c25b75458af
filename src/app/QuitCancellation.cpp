#include "app/QuitCancellation.h"

#include "platform/Log.h"
#include "progress/FileOperationProgressTracker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

namespace {
// Neither the tracker nor the pool says when it runs empty; looking this often costs nothing
// next to the clean-up being waited for.
constexpr int quitCheckIntervalMs = 10;
} // namespace

bool QuitCancellation::cancelAndWait(FileOperationProgressTracker &tracker, QThreadPool &queue, int boundMs)
{
    QSet<QUuid> cancelled;
    const auto ended = [&] {
        const QList<FileOperationInfoPtr> running = tracker.activeOperations().value();
        for (const FileOperationInfoPtr &info : running) {
            if (!cancelled.contains(info->id)) {
                cancelled.insert(info->id);
                tracker.cancelOperation(info->id);
            }
        }
        return running.isEmpty() && queue.activeThreadCount() == 0;
    };
    if (ended())
        return true;
    Log::write(QStringLiteral("QuitCancellation"), QStringLiteral("waiting for cancelled operations"),
               {{QStringLiteral("operations"), cancelled.size()}});

    // Not an event loop of its own: the quit that brought us here may still have a Quit event
    // queued (the last window closing posts one), which would end such a loop at once.
    const QDeadlineTimer deadline(boundMs);
    QTimer wake;
    wake.start(quitCheckIntervalMs);
    bool done = false;
    while (!(done = ended()) && !deadline.hasExpired()) {
        // The windows are closed by now; nothing a person does can reach them meanwhile.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    wake.stop();
    if (!done)
        Log::warning(QStringLiteral("QuitCancellation"), QStringLiteral("operations still running at quit"),
                     {{QStringLiteral("operations"), tracker.activeOperations().value().size()},
                      {QStringLiteral("workers"), queue.activeThreadCount()}});
    return done;
}
