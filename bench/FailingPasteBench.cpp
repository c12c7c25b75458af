// vellumarch-bench failing-paste [COUNT]: a paste of COUNT items (20,000 by default) of which
// every one fails, as on a full disk, with the progress popover open on the job, as after a click
// on the progress ring. Prints how many times the failure list reached the main thread, the
// paste's wall time until its last failure is listed, the longest time the main thread did not
// answer (the longest gap between the ticks of a 10 ms repeating timer on it) and the main
// thread's CPU time. The items fail for want of their source, which costs the worker next to
// nothing: what is measured is the main thread's share.
#include "BenchCommand.h"
#include "WindowJobBench.h"

#include "fileops/FileOperationManager.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/ProgressPopoverModel.h"
#include "progress/ui/ProgressPopoverViewController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

int runFailingPaste(const QStringList &arguments)
{
    const int count = arguments.isEmpty() ? 20000 : std::max(1, arguments[0].toInt());
    // Each failure's line on standard error is not the main thread's work.
    QLoggingCategory::setFilterRules(QStringLiteral("vellumarch.diagnostics.warning=false"));
    QTemporaryDir home;
    WindowJobBench::usePrivateHome(home.path());
    const QString destination = home.path() + QStringLiteral("/destination");
    QDir().mkpath(destination);
    QList<QUrl> sources;
    sources.reserve(count);
    for (int i = 0; i < count; ++i)
        sources << QUrl::fromLocalFile(home.path() + QStringLiteral("/gone/file-%1.txt").arg(i, 6, 10, QLatin1Char('0')));

    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    ProgressPopoverViewController::Services services = ProgressPopoverViewController::Services::standard();
    services.reduceMotion = [] { return true; };
    ProgressPopoverViewController popover(services);
    popover.show();
    int deliveries = 0;
    QObject counter;
    tracker.failedFiles().subscribe(&counter, [&](const QList<FailedFileInfo> &) { ++deliveries; });
    deliveries = 0;

    QElapsedTimer wall, sinceTick;
    double longestGapMs = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    bool done = false;
    const double cpuBefore = WindowJobBench::threadCpuMs();
    wall.start();
    sinceTick.start();
    tick.start(10);
    FileOperationManager::shared().copyItems(sources, QUrl::fromLocalFile(destination),
                                             [&](bool, const QList<QUrl> &) { done = true; });
    while (!(done && WindowJobBench::jobsAreOver()) && wall.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    longestGapMs = std::max(longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
    const double cpuMs = WindowJobBench::threadCpuMs() - cpuBefore;
    QApplication::processEvents();

    const qsizetype listed = tracker.failedFiles().value().size();
    std::printf("failing-paste: %d items pasted, every one failing, the progress popover open\n", count);
    std::printf("  %lld failures listed, %d deliveries of the failure list to the main thread\n", qlonglong(listed),
                deliveries);
    std::printf("  total %8.1f ms   longest main-thread gap %7.1f ms (goal <= 100 ms)   main-thread cpu %8.1f ms\n",
                wallMs, longestGapMs, cpuMs);
    return listed == count ? 0 : 1;
}

const BenchCommand::Registration registration({QStringLiteral("failing-paste"), QStringLiteral("failing-paste [COUNT]"),
                                               runFailingPaste, true});

} // namespace
