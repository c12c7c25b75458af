// "trash-undo [COUNT] [icon|column]": a shown main window (offscreen) with its status bar, its active pane
// listing a folder of COUNT empty files (20,000 by default) in the list view (or the icon or the column view), all of them
// selected. The window's Move to Trash command (what the Delete key runs) puts them all in the
// Trash; once the job is over and the list is empty, the program's Undo brings them back, until
// all of them are listed again. The home folder, its Trash and the folder are the run's own.
//
// For each phase: its wall time, the longest time the main thread did not answer (the longest
// gap between the ticks of a 10 ms repeating timer on it), the main thread's CPU time, and how
// often (in ticks) the status bar claimed more items selected than the list showed.
#include "BenchCommand.h"
#include "WindowJobBench.h"
#include "RowPaintWatcher.h"

#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"
#include "platform/UndoManager.h"
#include "window/MainWindowController.h"
#include "window/PaneContainerWindowPane.h"
#include "window/StatusBarView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The numbers in the status bar's item text, in order ("3 of 20 selected" gives 3, 20).
QList<qint64> numbersIn(const QString &text)
{
    QList<qint64> numbers;
    const QString digits = QString(text).remove(QRegularExpression(QStringLiteral("[,.\\x{00a0}\\x{202f}']")));
    auto matches = QRegularExpression(QStringLiteral("\\d+")).globalMatch(digits);
    while (matches.hasNext())
        numbers << matches.next().captured().toLongLong();
    return numbers;
}

struct Phase
{
    double wallMs = 0;
    double longestGapMs = 0;
    double mainCpuMs = 0;
    int ticks = 0;
    int staleSelectionTicks = 0; // the model or the bar kept more selected than the list showed
    QString finalStatus;
};

// Runs events until done() holds, measuring how long the main thread went without answering.
template <typename Done>
Phase runPhase(PaneContainerViewController &pane, StatusBarView *bar, Done done)
{
    Phase phase;
    QElapsedTimer wall, sinceTick;
    wall.start();
    sinceTick.start();
    const double cpuBefore = WindowJobBench::threadCpuMs();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        phase.longestGapMs = std::max(phase.longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
        ++phase.ticks;
        const qsizetype shown = pane.viewModel()->items().size();
        const QList<qint64> counts = bar ? numbersIn(bar->itemStatusText()) : QList<qint64>();
        const bool barStale = counts.size() >= 2 && counts[0] > shown;
        if (pane.viewModel()->selectedItemCount() > shown || barStale)
            ++phase.staleSelectionTicks;
    });
    tick.start(10);
    while (!done() && wall.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    phase.longestGapMs = std::max(phase.longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
    phase.wallMs = double(wall.nsecsElapsed()) / 1e6;
    phase.mainCpuMs = WindowJobBench::threadCpuMs() - cpuBefore;
    phase.finalStatus = bar ? bar->itemStatusText() : QString();
    return phase;
}

void printPhase(const char *name, const Phase &phase)
{
    std::printf("  %-6s total %8.1f ms   longest main-thread gap %7.1f ms (goal <= 100 ms)   main-thread cpu %8.1f ms\n",
                name, phase.wallMs, phase.longestGapMs, phase.mainCpuMs);
    std::printf("         %d ticks, %d of them with more selected than shown; status bar at the end: \"%s\"\n",
                phase.ticks, phase.staleSelectionTicks, qPrintable(phase.finalStatus));
}

int runTrashUndo(const QStringList &arguments)
{
    const int count = arguments.isEmpty() ? 20000 : std::max(1, arguments[0].toInt());
    const auto [viewName, mode] = WindowJobBench::viewNamed(arguments.value(1));
    QTemporaryDir home;
    WindowJobBench::usePrivateHome(home.path());
    const QString folder = home.path() + QStringLiteral("/many");
    if (!WindowJobBench::makeEmptyFiles(folder, count))
        return 1;

    Settings::shared().setShowStatusBar(true);
    MainWindowController window(false, std::nullopt, std::nullopt);
    window.showWindow();
    PaneContainerViewController &pane = *static_cast<PaneContainerWindowPane *>(window.activePane())->container();
    StatusBarView *bar = window.statusBarView();
    pane.viewModel()->changeViewMode(mode);
    pane.viewModel()->navigate(QUrl::fromLocalFile(folder));
    const auto allShown = [&] {
        QAbstractItemView *view = WindowJobBench::shownView(pane);
        return !pane.viewModel()->isLoading() && pane.viewModel()->items().size() == count && view
               && view->model()->rowCount() == count;
    };
    runPhase(pane, bar, allShown);
    pane.fileView()->selectAll();
    runPhase(pane, bar, [&] { return pane.viewModel()->selectedItemCount() == count; });

    const Phase trash = runPhase(pane, bar, [&, started = false]() mutable {
        if (!std::exchange(started, true))
            static_cast<PaneContainerWindowPane *>(window.activePane())->deleteSelectedItems();
        QAbstractItemView *view = WindowJobBench::shownView(pane);
        return WindowJobBench::jobsAreOver() && QDir(folder).isEmpty() && pane.viewModel()->items().isEmpty() && view
               && view->model()->rowCount() == 0;
    });
    const Phase undo = runPhase(pane, bar, [&, started = false]() mutable {
        if (!std::exchange(started, true))
            FileOperationManager::shared().undoManager().undo();
        return WindowJobBench::jobsAreOver() && allShown();
    });

    std::printf("trash-undo: %d files in the %s view, all selected, Move to Trash then Undo\n", count,
                qPrintable(viewName));
    printPhase("trash", trash);
    printPhase("undo", undo);
    const bool allBack = QDir(folder).count() - 2 == uint(count);
    std::printf("  all %d back in the folder: %s\n", count, allBack ? "yes" : "NO");
    return allBack ? 0 : 1;
}

const BenchCommand::Registration registration(
    {QStringLiteral("trash-undo"), QStringLiteral("trash-undo [COUNT] [icon|column]"), runTrashUndo, true});

} // namespace
