// vellumarch-bench popover [N]: N failure rows (default 10000) under one finished operation;
// times opening the progress popover to its first painted frame, one dismissal, its details and
// Clear Errors, each until the popover has painted again. Goals at 10,000 rows: opening at most
// 100 ms, a dismissal at most 30 ms, the details at most 250 ms.
#include "BenchCommand.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/ProgressPopoverModel.h"
#include "progress/ui/ProgressPopoverViewController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Runs the queued reload and paints the popover as the screen would.
void settleAndPaint(ProgressPopoverViewController &popover)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    popover.repaint();
}

double measure(ProgressPopoverViewController &popover, const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    settleAndPaint(popover);
    return double(timer.nsecsElapsed()) / 1e6;
}

int run(const QStringList &arguments)
{
    const int count = arguments.value(0, QStringLiteral("10000")).toInt();
    if (count <= 0) {
        std::fprintf(stderr, "popover: N must be positive\n");
        return 2;
    }
    QTemporaryDir destination;
    FileOperationProgressTracker tracker(Clock::system(), Scheduler::system());
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(count, Progress::Unit::Items),
        {QUrl::fromLocalFile(QStringLiteral("/source"))}, {QStringLiteral("source")}, QStringLiteral("dest"),
        QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt});
    tracker.registerOperation(info);
    QList<FailedFileInfo> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("item-%1").arg(i);
        rows.append({QUuid::createUuid(), info->id, QUrl::fromLocalFile("/source/" + name),
                     QUrl::fromLocalFile(destination.path() + "/" + name), QStringLiteral("Copy"),
                     QStringLiteral("Could not copy “%1”.").arg(name), true, QDateTime::currentDateTimeUtc()});
    }
    tracker.appendFailures(rows);
    tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTimeUtc(), {}, {});

    ProgressPopoverViewController::Services services = ProgressPopoverViewController::Services::standard();
    services.tracker = &tracker;
    services.retry = [](const FailedFileInfo &, std::function<void(bool)>) {};
    services.reduceMotion = [] { return true; }; // measure the work, not an animation's length

    std::unique_ptr<ProgressPopoverViewController> popover;
    const double openMs = [&] {
        QElapsedTimer timer;
        timer.start();
        popover = std::make_unique<ProgressPopoverViewController>(services);
        popover->show();
        settleAndPaint(*popover);
        return double(timer.nsecsElapsed()) / 1e6;
    }();
    const qsizetype shownRows = popover->model()->rowCount();
    const double dismissMs = measure(*popover, [&] { tracker.removeFailures(rows.first().id); });
    const double detailsMs = measure(*popover, [&] { popover->focusResult(info->id); });
    const qsizetype detailsLength = popover->detailsView()->toPlainText().size();
    const double clearMs = measure(*popover, [&] { popover->clearErrors(); });

    std::printf("popover: %d failure rows under one result (%lld rows listed)\n", count, qlonglong(shownRows));
    std::printf("  open to first painted frame: %.2f ms (goal 100 ms)\n", openMs);
    std::printf("  one dismissal: %.2f ms (goal 30 ms)\n", dismissMs);
    std::printf("  result details (%lld characters): %.2f ms (goal 250 ms)\n", qlonglong(detailsLength), detailsMs);
    std::printf("  Clear Errors: %.2f ms, %lld rows left\n", clearMs, qlonglong(popover->model()->rowCount()));
    return shownRows == count + 1 ? 0 : 1;
}

const BenchCommand::Registration registration({QStringLiteral("popover"), QStringLiteral("popover [N]"), run, true});

} // namespace
