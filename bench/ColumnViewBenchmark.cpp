// "columnview DIR [ROUNDS] [--png FILE]": shows the folder above DIR in the column view as a pane
// does. Each round, alternating with `ls -l DIR` run in the same process, it selects DIR in column
// 0 and measures the time the selection handler holds the window and the time from the selection
// to the first painted frame of DIR's filled column (listed on a worker), then clears the
// selection again. Then the frames of scrolling that column page by page, and one reload of the
// chain holding it, with the peak memory. Prints medians beside `ls -l`. Offscreen: it measures
// our own work.
#include "BenchCommand.h"
#include "BenchMeasures.h"
#include "RowPaintWatcher.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
#include "platform/FilePath.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakResidentKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs events until the columns have settled (every listing in, every table reloaded).
void waitForColumns(ColumnViewController &view)
{
    bool settled = false;
    view.performAfterColumnsSettle([&settled] { settled = true; });
    while (!settled)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

int runColumnView(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString png;
    if (const qsizetype at = rest.indexOf(QStringLiteral("--png")); at >= 0 && at + 1 < rest.size()) {
        png = rest.at(at + 1);
        rest.remove(at, 2);
    }
    if (rest.isEmpty() || rest.size() > 2 || !QFileInfo(rest[0]).isDir()
        || QFileInfo(rest[0]).absoluteFilePath() == QStringLiteral("/")) {
        std::fprintf(stderr, "usage: vellumarch-bench columnview DIR [ROUNDS] [--png FILE]\n");
        return 2;
    }
    const QString folder = QFileInfo(rest[0]).absoluteFilePath();
    const int rounds = rest.size() > 1 ? std::max(1, rest[1].toInt()) : 7;
    const QUrl folderURL = FilePath::standardizedUrl(QUrl::fromLocalFile(folder));
    const long startKb = peakResidentKb();
    BrowserViewModel model(QUrl::fromLocalFile(QFileInfo(folder).absolutePath()));
    while (model.isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    ColumnViewController view;
    view.setViewModel(&model);
    view.resize(1200, 800);
    view.show();
    waitForColumns(view);
    ColumnTableView *root = view.columnViews().constFirst();
    int row = -1;
    for (qsizetype i = 0; i < root->items().size(); ++i) {
        if (ColumnTableView::keyOf(*root->items()[i]) == ColumnTableView::keyOf(folderURL))
            row = int(i);
    }
    if (row < 0) {
        std::fprintf(stderr, "%s is not listed in its parent folder\n", qPrintable(folder));
        return 1;
    }

    std::vector<double> handlerRuns, listedRuns, frameRuns, lsRuns, cpuRuns, lsCpuRuns;
    double longestTurnMs = 0; // the longest gap between two 5 ms ticks while a column filled
    ColumnTableView *column = nullptr;
    BenchMeasures::lsLongMs(folder); // both warm: the folder's entries are in the kernel's caches
    for (int round = 0; round < rounds; ++round) {
        const double lsCpuBefore = BenchMeasures::cpuMs(RUSAGE_CHILDREN);
        lsRuns.push_back(BenchMeasures::lsLongMs(folder));
        lsCpuRuns.push_back(BenchMeasures::cpuMs(RUSAGE_CHILDREN) - lsCpuBefore);
        if (round > 0) {
            // Back to the parent alone: the next selection lists DIR anew.
            const QPointer<ColumnTableView> previous = column;
            root->handleEmptyAreaClick();
            waitForColumns(view);
            if (view.columnViews().size() != 1) {
                std::fprintf(stderr, "clearing the selection left %lld columns\n", qlonglong(view.columnViews().size()));
                return 1;
            }
            // The dropped column and its items go before the next round is timed (the bench runs
            // no event loop of its own, where a later deletion would otherwise happen).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (previous) {
                std::fprintf(stderr, "the dropped column is still there\n");
                return 1;
            }
        }

        // Selecting: the handler returns at once with an empty column; the rows follow.
        const double cpuBefore = BenchMeasures::cpuMs(RUSAGE_SELF);
        QElapsedTimer selecting;
        selecting.start();
        root->selectRowsExclusively({row});
        QApplication::processEvents(); // the coalesced report runs the handler
        handlerRuns.push_back(msSince(selecting));
        column = nullptr;
        double listedMs = -1;
        // The loop waits for events as the program's does (a busy loop would count as our CPU
        // time); a tick every 5 ms measures the longest the window was held between two turns.
        double lastTickMs = msSince(selecting);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double now = msSince(selecting);
            longestTurnMs = std::max(longestTurnMs, now - lastTickMs);
            lastTickMs = now;
        });
        tick.start(5);
        // The frame counts once the new column's table has painted its rows (a column added to
        // the shown strip shows, and lays out its rows, a turn after it is added).
        RowPaintWatcher painted;
        for (;;) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!column && view.columnViews().size() > 1) {
                column = view.columnViews().at(1);
                column->tableView()->viewport()->installEventFilter(&painted);
            }
            if (column && listedMs < 0 && !column->isListing())
                listedMs = msSince(selecting);
            if (column && !column->isListing() && !column->hasPendingTableReload()
                && column->itemModel()->rowCount() == column->items().size() && painted.paintedRows)
                break;
        }
        frameRuns.push_back(msSince(selecting));
        cpuRuns.push_back(BenchMeasures::cpuMs(RUSAGE_SELF) - cpuBefore);
        listedRuns.push_back(listedMs);
        column->tableView()->viewport()->removeEventFilter(&painted);
        if (round == rounds - 1 && !png.isEmpty())
            view.grab().save(png, "PNG");
    }
    const qsizetype count = column->items().size();

    QScrollBar *bar = column->tableView()->verticalScrollBar();
    std::vector<double> frames;
    while (bar->value() < bar->maximum()) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
        view.grab();
        frames.push_back(msSince(frame));
        QApplication::processEvents();
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    const double worst = frames.empty() ? 0 : frames.back();

    column->selectRowsExclusively({int(count / 2)});
    QApplication::processEvents();
    QElapsedTimer reload;
    reload.start();
    view.reloadColumns();
    const double reloadCallMs = msSince(reload);
    waitForColumns(view);
    view.grab();
    const double reloadMs = msSince(reload);

    const double ls = BenchMeasures::median(lsRuns);
    const double firstFrameMs = BenchMeasures::median(frameRuns);
    std::printf("columnview %s (median of %d rounds, alternating with ls -l)\n", qPrintable(folder), rounds);
    std::printf("  entries                        %lld\n", static_cast<long long>(count));
    std::printf("  ls -l                          %.1f ms\n", ls);
    std::printf("  selection handler              %.1f ms\n", BenchMeasures::median(handlerRuns));
    std::printf("  longest gap of 5 ms ticks      %.1f ms (the window held while the column filled)\n", longestTurnMs);
    std::printf("  selection to listing arrived   %.1f ms\n", BenchMeasures::median(listedRuns));
    std::printf("  selection to first full frame  %.1f ms   ratio %.2fx of ls -l (goal <= 1.0x)\n", firstFrameMs,
                firstFrameMs / ls);
    const double cpu = BenchMeasures::median(cpuRuns);
    const double lsCpu = BenchMeasures::median(lsCpuRuns);
    std::printf("  cpu, all threads: ours %.1f ms, ls -l %.1f ms   ratio %.2fx\n", cpu, lsCpu,
                lsCpu > 0 ? cpu / lsCpu : 0.0);
    std::printf("  scrolling, %zu pages            median %.2f ms, worst %.2f ms per frame\n", frames.size(), median,
                worst);
    std::printf("  reloadColumns: call %.1f ms, until shown %.1f ms (selection kept: %s)\n", reloadCallMs, reloadMs,
                column->selectedRows() == QList<int>{int(count / 2)} ? "yes" : "no");
    std::printf("  peak memory                    %ld MB (%ld MB before the model)\n", peakResidentKb() / 1024,
                startKb / 1024);
    return 0;
}

const BenchCommand::Registration registration(
    {QStringLiteral("columnview"), QStringLiteral("columnview DIR [ROUNDS] [--png FILE]"), runColumnView, true});

} // namespace
