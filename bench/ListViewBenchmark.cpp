// "listview DIR [--png FILE]": shows a folder in the list view as a pane does and measures the
// time from the published items to the first painted frame, the frames of scrolling page by
// page through the whole list, and the peak memory. Offscreen: it measures our own work.
#include "BenchCommand.h"

#include "browser/BrowserViewModel.h"
#include "views/ListItemModel.h"
#include "views/ListViewController.h"

#include <QApplication>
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

// One frame: the view paints what is on screen now.
QPixmap paintFrame(ListViewController &view)
{
    return view.grab();
}

int runListView(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString png;
    if (const qsizetype at = rest.indexOf(QStringLiteral("--png")); at >= 0 && at + 1 < rest.size()) {
        png = rest.at(at + 1);
        rest.remove(at, 2);
    }
    if (rest.size() != 1 || !QFileInfo(rest[0]).isDir()) {
        std::fprintf(stderr, "usage: vellumarch-bench listview DIR [--png FILE]\n");
        return 2;
    }
    const long startKb = peakResidentKb();
    BrowserViewModel model(QUrl::fromLocalFile(QFileInfo(rest[0]).absoluteFilePath()));
    QElapsedTimer listing;
    listing.start();
    while (model.isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double listMs = msSince(listing);
    const qsizetype count = model.items().size();

    ListViewController view;
    view.setViewModel(&model);
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();

    QElapsedTimer first;
    first.start();
    view.updateLocationColumn();
    view.reloadItems();
    const QPixmap firstFrame = paintFrame(view);
    const double firstFrameMs = msSince(first);
    if (!png.isEmpty())
        firstFrame.save(png, "PNG");

    QScrollBar *bar = view.outlineView()->verticalScrollBar();
    std::vector<double> frames;
    while (bar->value() < bar->maximum()) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
        paintFrame(view);
        frames.push_back(msSince(frame));
        // Lets the workers' answers (tags of the rows shown) come in as they would.
        QApplication::processEvents();
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    const double worst = frames.empty() ? 0 : frames.back();

    QElapsedTimer reload;
    reload.start();
    view.outlineView()->selectionModel()->select(
        view.itemModel()->index(int(count / 2), 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.reloadItems();
    paintFrame(view);
    const double reloadMs = msSince(reload);

    std::printf("listview %s\n", qPrintable(rest[0]));
    std::printf("  entries                    %lld\n", static_cast<long long>(count));
    std::printf("  listing (model, worker)    %.1f ms\n", listMs);
    std::printf("  items to first frame       %.1f ms\n", firstFrameMs);
    std::printf("  scrolling, %zu pages        median %.2f ms, worst %.2f ms per frame\n", frames.size(), median, worst);
    std::printf("  reload keeping a selection %.1f ms\n", reloadMs);
    std::printf("  peak memory                %ld MB (%ld MB before the model)\n", peakResidentKb() / 1024,
                startKb / 1024);
    return 0;
}

const BenchCommand::Registration registration(
    {QStringLiteral("listview"), QStringLiteral("listview DIR [--png FILE]"), runListView, true});

} // namespace
