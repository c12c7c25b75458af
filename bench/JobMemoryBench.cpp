// "job-memory [COUNT]": what finished big jobs keep, without a window. COUNT empty files (20,000
// by default) of a folder in the run's own home are moved to the Trash with the program's Move to
// Trash; once the job is over, the heap in use is compared with before the job began: what is
// left is the job's result in the progress history and its undo step (goal: 4 MB at most). Then
// ten rounds of Undo and Move to Trash again, a last Undo, and the history pruned as its time
// limit prunes it: the process's resident memory is compared with where it was before the first
// job (goal: 40 MB more at most).
#include "BenchCommand.h"
#include "BenchMeasures.h"
#include "WindowJobBench.h"

#include "fileops/FileOperationManager.h"
#include "platform/ReleasedMemory.h"
#include "platform/UndoManager.h"
#include "progress/FileOperationProgressTracker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <malloc.h>

namespace {

double heapInUseMb()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Runs events until done holds (at most ten minutes), then lets what was freed go back.
template <typename Done>
bool runUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // What follows the end of a job on workers (its undo step made compact) has half a second.
    timer.restart();
    while (timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (ReleasedMemory::isReturning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

qsizetype filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).size();
}

int runJobMemory(const QStringList &arguments)
{
    const int count = arguments.isEmpty() ? 20000 : std::max(1, arguments[0].toInt());
    QTemporaryDir home;
    WindowJobBench::usePrivateHome(home.path());
    const QString folder = home.path() + QStringLiteral("/many");
    if (!WindowJobBench::makeEmptyFiles(folder, count))
        return 1;
    FileOperationManager &manager = FileOperationManager::shared();
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    const auto trashAll = [&] {
        QList<QUrl> urls;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            urls << QUrl::fromLocalFile(folder + QLatin1Char('/') + name);
        bool done = false;
        manager.moveItemsToTrash(urls, [&done](bool) { done = true; });
        urls.clear(); // the job keeps what it needs of them
        return runUntil([&] { return done && WindowJobBench::jobsAreOver(); });
    };
    const auto undoAll = [&] {
        manager.undoManager().undo();
        return runUntil([&] { return filesIn(folder) == count && WindowJobBench::jobsAreOver(); });
    };

    runUntil([] { return true; });
    const long startKb = BenchMeasures::residentKb();
    const double heapBefore = heapInUseMb();
    if (!trashAll() || filesIn(folder) != 0) {
        std::fprintf(stderr, "the files did not all go to the Trash\n");
        return 1;
    }
    const double heapAfter = heapInUseMb();

    for (int round = 0; round < 10; ++round) {
        if (!undoAll() || !trashAll()) {
            std::fprintf(stderr, "round %d did not end\n", round);
            return 1;
        }
    }
    if (!undoAll()) {
        std::fprintf(stderr, "the last Undo did not end\n");
        return 1;
    }
    const long cyclesKb = BenchMeasures::residentKb();
    // As the history's time limit prunes it: every result is old enough to go.
    tracker.pruneHistory(QDateTime::currentDateTime().addSecs(3600));
    runUntil([] { return true; });
    const long prunedKb = BenchMeasures::residentKb();

    std::printf("job-memory: %d empty files moved to the Trash, without a window\n", count);
    std::printf("  one finished job and its undo step hold %6.1f MB of heap (goal <= 4 MB)\n", heapAfter - heapBefore);
    std::printf("  resident memory: %ld MB at the start, %ld MB after ten Trash and Undo rounds, %ld MB once the "
                "history was pruned: %+ld MB (goal <= +40 MB)\n",
                startKb / 1024, cyclesKb / 1024, prunedKb / 1024, (prunedKb - startKb) / 1024);
    std::printf("  results left in the history: %lld\n", qlonglong(tracker.results().value().size()));
    return filesIn(folder) == count ? 0 : 1;
}

const BenchCommand::Registration registration(
    {QStringLiteral("job-memory"), QStringLiteral("job-memory [COUNT]"), runJobMemory, false});

} // namespace
