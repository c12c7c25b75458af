// vellumarch-bench failures [COUNT] [BATCH]: records COUNT failure rows (default 10000) for one
// operation in batches of BATCH rows (default: all at once) with a subscriber on the list, then
// completes the operation, and prints the times.
#include "BenchCommand.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "progress/FileOperationProgressTracker.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QList<FailedFileInfo> makeRows(const QUuid &operationID, int count, const QString &folder)
{
    QList<FailedFileInfo> rows;
    rows.reserve(count);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("item-%1").arg(i);
        rows.append({QUuid::createUuid(), operationID, QUrl::fromLocalFile("/source/" + name),
                     QUrl::fromLocalFile(folder + "/" + name), QStringLiteral("Copy"),
                     QStringLiteral("Could not copy “%1”.").arg(name), true, now});
    }
    return rows;
}

int run(const QStringList &arguments)
{
    const int count = arguments.value(0, QStringLiteral("10000")).toInt();
    const int batch = arguments.size() > 1 ? arguments[1].toInt() : count;
    if (count <= 0 || batch <= 0) {
        std::fprintf(stderr, "failures: COUNT and BATCH must be positive\n");
        return 2;
    }
    QTemporaryDir destination; // destinations do not exist: each row adds only its folder
    FileOperationProgressTracker tracker(Clock::system(), Scheduler::system());
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(count),
        {QUrl::fromLocalFile("/source")}, {QStringLiteral("source")}, QStringLiteral("dest"),
        QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt});
    tracker.registerOperation(info);

    // A subscriber that keeps each published list, as a view does.
    QObject view;
    QList<FailedFileInfo> shown;
    int publications = 0;
    tracker.failedFiles().subscribe(&view, [&](const QList<FailedFileInfo> &rows) {
        shown = rows;
        ++publications;
    });

    const QList<FailedFileInfo> rows = makeRows(info->id, count, destination.path());
    QElapsedTimer timer;
    timer.start();
    for (int first = 0; first < count; first += batch) {
        tracker.setErrorMessage(info->id, rows[first].errorMessage);
        tracker.appendFailures(rows.mid(first, batch));
    }
    const qint64 recordedNs = timer.nsecsElapsed();
    timer.restart();
    tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTimeUtc(), {}, {});
    const qint64 completedNs = timer.nsecsElapsed();

    const FileOperationResult &result = tracker.results().value().first();
    std::printf("failures: %d rows in batches of %d, %d publications, %lld rows shown\n", count, batch,
                publications - 1, qlonglong(shown.size()));
    std::printf("  record and publish: %.2f ms\n", double(recordedNs) / 1e6);
    std::printf("  complete (result with %lld failure ids): %.2f ms\n", qlonglong(result.failureIDs.size()),
                double(completedNs) / 1e6);
    std::printf("  total: %.2f ms\n", double(recordedNs + completedNs) / 1e6);
    return shown.size() == count && result.failedCount == count ? 0 : 1;
}

const BenchCommand::Registration registration({QStringLiteral("failures"),
                                               QStringLiteral("failures [COUNT] [BATCH]"), run});

} // namespace
