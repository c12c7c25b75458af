// "copy-move [COUNT] [list|icon|column]": a shown main window (offscreen) with its status bar and two panes in
// the list view (or the icon or the column view): the left pane, active, lists the empty folder "first", the
// right pane the empty folder "second". COUNT empty files (20,000 by default) of a third folder are
// put on the clipboard with the window's Copy and pasted into the left pane with its Paste; once
// all of them are listed there (and selected, as a paste leaves them), Select All, then Cut there
// with a click into the right pane (a phase each, the half second a person takes before the next
// key included), and they are pasted into the right pane, until the left pane is empty and the right one lists them all. The
// home folder and the folders are the run's own.
//
// For each phase: its wall time, the longest time the main thread did not answer (the longest
// gap between the ticks of a 10 ms repeating timer on it), the main thread's CPU time, when the
// pasted items began to show in the pane that receives them, and how many of them it shows
// selected at the end.
#include "BenchCommand.h"
#include "WindowJobBench.h"

#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/PaneContainerWindowPane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Phase
{
    double wallMs = 0;
    double longestGapMs = 0;
    double longestGapEndMs = 0; // when, since the phase began, the longest gap ended
    double mainCpuMs = 0;
    double firstShownMs = -1; // when the receiving pane first listed more than it began with
    qsizetype selectedAtEnd = 0;
};

// Runs events until done() holds, measuring how long the main thread went without answering.
template <typename Done>
Phase runPhase(PaneContainerViewController &receiving, Done done)
{
    Phase phase;
    const qsizetype before = receiving.viewModel()->items().size();
    QElapsedTimer wall, sinceTick;
    wall.start();
    sinceTick.start();
    const double cpuBefore = WindowJobBench::threadCpuMs();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double gapMs = double(sinceTick.nsecsElapsed()) / 1e6;
        if (gapMs > phase.longestGapMs) {
            phase.longestGapMs = gapMs;
            phase.longestGapEndMs = double(wall.nsecsElapsed()) / 1e6;
        }
        sinceTick.restart();
        if (phase.firstShownMs < 0 && receiving.viewModel()->items().size() > before)
            phase.firstShownMs = double(wall.nsecsElapsed()) / 1e6;
    });
    tick.start(10);
    while (!done(wall.elapsed()) && wall.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    phase.wallMs = double(wall.nsecsElapsed()) / 1e6;
    if (const double lastGapMs = double(sinceTick.nsecsElapsed()) / 1e6; lastGapMs > phase.longestGapMs) {
        phase.longestGapMs = lastGapMs;
        phase.longestGapEndMs = phase.wallMs;
    }
    phase.mainCpuMs = WindowJobBench::threadCpuMs() - cpuBefore;
    phase.selectedAtEnd = receiving.viewModel()->selectedItemCount();
    return phase;
}

// The pane lists exactly count items, and its view shows them.
bool shows(PaneContainerViewController &pane, qsizetype count)
{
    QAbstractItemView *view = WindowJobBench::shownView(pane);
    return !pane.viewModel()->isLoading() && pane.viewModel()->items().size() == count && view
           && view->model()->rowCount() == count;
}

// Done once the jobs are over and the panes show the result, with the pasted items selected (or,
// should the selection never come, two seconds after the rest).
auto settled(const std::function<bool()> &shown, PaneContainerViewController &receiving, qsizetype count)
{
    return [shown, &receiving, count, since = qint64(-1)](qint64 now) mutable {
        if (!WindowJobBench::jobsAreOver() || !shown()) {
            since = -1;
            return false;
        }
        if (since < 0)
            since = now;
        return receiving.viewModel()->selectedItemCount() == count || now - since > 2000;
    };
}

void printPhase(const char *name, const Phase &phase, qsizetype count)
{
    std::printf("  %-10s total %8.1f ms   longest main-thread gap %7.1f ms (goal <= 100 ms)   main-thread cpu %8.1f ms\n",
                name, phase.wallMs, phase.longestGapMs, phase.mainCpuMs);
    std::printf("        the longest gap ended %.1f ms into the phase; first items shown after %.1f ms; %lld of %lld "
                "selected at the end\n",
                phase.longestGapEndMs, phase.firstShownMs, qlonglong(phase.selectedAtEnd), qlonglong(count));
}

PaneContainerViewController &containerOf(WindowPane *pane)
{
    return *static_cast<PaneContainerWindowPane *>(pane)->container();
}

int runCopyMove(const QStringList &arguments)
{
    const int count = arguments.isEmpty() ? 20000 : std::max(1, arguments[0].toInt());
    const auto [viewName, mode] = WindowJobBench::viewNamed(arguments.value(1));
    QTemporaryDir home;
    WindowJobBench::usePrivateHome(home.path());
    const QString source = home.path() + QStringLiteral("/source");
    const QString first = home.path() + QStringLiteral("/first");
    const QString second = home.path() + QStringLiteral("/second");
    if (!WindowJobBench::makeEmptyFiles(source, count) || !QDir().mkpath(first) || !QDir().mkpath(second))
        return 1;
    QList<QUrl> sourceURLs;
    for (const QString &name : QDir(source).entryList(QDir::Files, QDir::Name))
        sourceURLs << QUrl::fromLocalFile(source + QLatin1Char('/') + name);

    Settings::shared().setShowStatusBar(true);
    MainWindowController window(false, std::nullopt, std::nullopt);
    window.showWindow();
    MainSplitViewController &split = *window.splitViewController();
    PaneContainerViewController &left = containerOf(split.leftPaneContainer());
    PaneContainerViewController &right = containerOf(split.rightPaneContainer());
    if (&left == &right) {
        std::fprintf(stderr, "the window shows one pane only\n");
        return 1;
    }
    for (auto [pane, folder] : {std::pair{&left, first}, std::pair{&right, second}}) {
        pane->viewModel()->changeViewMode(mode);
        pane->viewModel()->navigate(QUrl::fromLocalFile(folder));
    }
    split.paneContainerDidBecomeActive(split.leftPaneContainer());
    runPhase(left, [&](qint64) { return shows(left, 0) && shows(right, 0); });

    // The window's Copy puts the files on the clipboard as it would from a pane showing them.
    FileOperationManager::shared().copyToClipboard(sourceURLs);
    const Phase copy = runPhase(left, [&, started = false, done = settled([&] { return shows(left, count); }, left,
                                                                            count)](qint64 now) mutable {
        if (!std::exchange(started, true))
            left.paste();
        return done(now);
    });

    // Select All, Cut, then a click into the other pane: a person's separate steps, each measured
    // by itself, with the half second a person takes before the next key.
    const Phase selectAll = runPhase(left, [&, started = false](qint64 now) mutable {
        if (!std::exchange(started, true))
            left.fileView()->selectAll();
        return now >= 500 && left.viewModel()->selectedItemCount() == count;
    });
    const Phase cut = runPhase(left, [&, started = false](qint64 now) mutable {
        if (!std::exchange(started, true)) {
            left.cut();
            split.paneContainerDidBecomeActive(split.rightPaneContainer());
        }
        return now >= 500;
    });
    const Phase move = runPhase(right, [&, started = false,
                                        done = settled([&] { return shows(left, 0) && shows(right, count); }, right,
                                                       count)](qint64 now) mutable {
        if (!std::exchange(started, true))
            right.paste();
        return done(now);
    });

    std::printf("copy-move: %d empty files in two panes in the %s view: Copy, Paste into the left pane, then Cut "
                "there and Paste into the right one\n",
                count, qPrintable(viewName));
    printPhase("copy", copy, count);
    printPhase("select all", selectAll, count);
    printPhase("cut", cut, count);
    printPhase("move", move, count);
    const bool allMoved = QDir(first).isEmpty() && QDir(second).count() - 2 == uint(count)
                          && QDir(source).count() - 2 == uint(count);
    std::printf("  all %d copied and then moved: %s\n", count, allMoved ? "yes" : "NO");
    return allMoved ? 0 : 1;
}

const BenchCommand::Registration registration(
    {QStringLiteral("copy-move"), QStringLiteral("copy-move [COUNT] [icon|column]"), runCopyMove, true});

} // namespace
