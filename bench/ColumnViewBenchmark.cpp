// "columnview DIR [ROUNDS] [--png FILE]": shows the folder above DIR in the column view as a pane
// does. Each round, alternating with `ls -l DIR` run in the same process, it selects DIR in column
// 0 and measures the time the selection handler holds the window and the time from the selection
// to the first painted frame of DIR's filled column (listed on a worker), then clears the
// selection again. Then the frames of scrolling that column page by page, and one reload of the
// chain holding it, with the peak memory. Prints medians beside `ls -l`. Offscreen: it measures
// our own work.
#include "BenchCommand.h"
#include "BenchMeasures.h"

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
#include <QScrollBar>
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

    std::vector<double> handlerRuns, listedRuns, frameRuns, lsRuns;
    double longestTurnMs = 0; // the longest the window waited for one round of events while a column filled
    ColumnTableView *column = nullptr;
    QPixmap firstFrame;
    BenchMeasures::lsLongMs(folder); // both warm: the folder's entries are in the kernel's caches
    for (int round = 0; round < rounds; ++round) {
        lsRuns.push_back(BenchMeasures::lsLongMs(folder));
        if (round > 0) {
            // Back to the parent alone: the next selection lists DIR anew.
            root->handleEmptyAreaClick();
            waitForColumns(view);
            if (view.columnViews().size() != 1) {
                std::fprintf(stderr, "clearing the selection left %lld columns\n", qlonglong(view.columnViews().size()));
                return 1;
            }
        }

        // Selecting: the handler returns at once with an empty column; the rows follow.
        QElapsedTimer selecting;
        selecting.start();
        root->selectRowsExclusively({row});
        QApplication::processEvents(); // the coalesced report runs the handler
        handlerRuns.push_back(msSince(selecting));
        column = nullptr;
        double listedMs = -1;
        for (;;) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longestTurnMs = std::max(longestTurnMs, msSince(turn));
            if (view.columnViews().size() > 1)
                column = view.columnViews().at(1);
            if (column && listedMs < 0 && !column->isListing())
                listedMs = msSince(selecting);
            if (column && !column->isListing() && !column->hasPendingTableReload()
                && column->itemModel()->rowCount() == column->items().size())
                break;
        }
        firstFrame = view.grab();
        frameRuns.push_back(msSince(selecting));
        listedRuns.push_back(listedMs);
    }
    const qsizetype count = column->items().size();
    if (!png.isEmpty())
        firstFrame.save(png, "PNG");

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
    std::printf("  longest event round meanwhile  %.1f ms\n", longestTurnMs);
    std::printf("  selection to listing arrived   %.1f ms\n", BenchMeasures::median(listedRuns));
    std::printf("  selection to first full frame  %.1f ms   ratio %.2fx of ls -l (goal <= 1.0x)\n", firstFrameMs,
                firstFrameMs / ls);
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
