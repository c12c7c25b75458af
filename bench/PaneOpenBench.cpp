// "pane-open DIR [ROUNDS] [--window]": a pane as the window holds it (offscreen), starting on an
// empty folder; with --window, the active pane of a shown main window with its status bar, whose
// settings live in a private home folder for the run. Each round, alternating with `ls -l DIR`
// run in the same process:
//   - navigates the list pane to DIR and times it until the first rows are painted;
//   - switches the pane from the list to the icons and times it until the grid paints its rows,
//     then back to the list;
//   - in the window, selects every row of the list (Select All) and times it until the pane's
//     model holds the selection and the list has painted, then switches to the icons again with
//     everything selected, timed until the grid paints its rows with all of them shown selected,
//     and back to the list;
//   - leaves DIR for the empty folder again.
// Prints medians beside `ls -l`, and the resident memory while DIR is shown and after leaving
// it (once the memory the pane let go has been returned), measured from the pane on its empty
// folder. After leaving, the private part is the figure that counts: the whole resident set also
// holds the pages of the libraries first used to draw DIR's rows (thumbnailers, collation data,
// about 14 MB), which stay mapped however often the folder is shown and left.
#include "BenchCommand.h"
#include "BenchMeasures.h"
#include "RowPaintWatcher.h"

#include "browser/BrowserViewModel.h"
#include "model/Settings.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"
#include "platform/ReleasedMemory.h"
#include "window/MainWindowController.h"
#include "window/PaneContainerWindowPane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

double elapsedMsOf(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The item view the pane's file view paints its rows in (the list's outline or the icon grid).
QAbstractItemView *shownItemView(PaneContainerViewController &pane)
{
    if (!pane.fileView())
        return nullptr;
    const QList<QAbstractItemView *> views = pane.fileView()->widget()->findChildren<QAbstractItemView *>();
    QAbstractItemView *largest = nullptr;
    for (QAbstractItemView *view : views) {
        if (view->isVisible() && (!largest || view->width() * view->height() > largest->width() * largest->height()))
            largest = view;
    }
    return largest;
}

// How many rows the view shows selected (counted by ranges: a Select All is one).
qsizetype shownSelectedRows(const QAbstractItemView &view)
{
    qsizetype rows = 0;
    if (view.selectionModel())
        for (const QItemSelectionRange &range : view.selectionModel()->selection())
            rows += range.height();
    return rows;
}

// Runs events until done() holds after a paint the watcher saw; the time when it does.
template <typename Done>
double runUntilPainted(RowPaintWatcher &watcher, const QElapsedTimer &timer, Done done)
{
    watcher.paintedRows = watcher.paintedEmpty = false;
    // Wakes the wait below now and then, should nothing else come.
    QTimer tick;
    tick.start(20);
    while (elapsedMsOf(timer) < 600000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (done())
            return elapsedMsOf(timer);
    }
    return -1;
}

int runPaneOpen(const QStringList &arguments)
{
    QStringList rest = arguments;
    const bool inWindow = rest.removeAll(QStringLiteral("--window")) > 0;
    if (rest.isEmpty() || rest.size() > 2 || !QFileInfo(rest[0]).isDir()) {
        std::fprintf(stderr, "usage: vellumarch-bench pane-open DIR [ROUNDS] [--window]\n");
        return 2;
    }
    const QString folder = QFileInfo(rest[0]).absoluteFilePath();
    const int rounds = rest.size() > 1 ? std::max(1, rest[1].toInt()) : 7;
    QTemporaryDir empty;
    const QUrl emptyURL = QUrl::fromLocalFile(empty.path());
    const QUrl folderURL = QUrl::fromLocalFile(folder);

    // The window stores its layout and settings: in a home folder of the run's own.
    QTemporaryDir home;
    std::unique_ptr<MainWindowController> window;
    std::unique_ptr<PaneContainerViewController> barePane;
    if (inWindow) {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.cache")));
        Settings::shared().setShowStatusBar(true);
        window = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        window->showWindow();
    } else {
        barePane = std::make_unique<PaneContainerViewController>(emptyURL);
        barePane->resize(1200, 800);
        barePane->show();
    }
    PaneContainerViewController &pane = inWindow
        ? *static_cast<PaneContainerWindowPane *>(window->activePane())->container()
        : *barePane;
    if (inWindow)
        pane.viewModel()->navigate(emptyURL);

    RowPaintWatcher watcher;
    qApp->installEventFilter(&watcher);
    QElapsedTimer timer;
    timer.start();
    runUntilPainted(watcher, timer, [&] {
        return pane.fileView() && !pane.viewModel()->isLoading() && watcher.paintedEmpty;
    });
    const long startKb = BenchMeasures::residentKb();
    const long startPrivateKb = BenchMeasures::privateResidentKb();

    std::vector<double> opens, switches, selectAlls, selectedSwitches, lsRuns;
    long shownKb = 0, leftFirstKb = 0, leftKb = 0, leftFirstPrivateKb = 0, leftPrivateKb = 0;
    qsizetype count = 0;
    BenchMeasures::lsLongMs(folder); // both warm: the folder's entries are in the kernel's caches
    for (int round = 0; round < rounds; ++round) {
        lsRuns.push_back(BenchMeasures::lsLongMs(folder));

        timer.restart();
        pane.viewModel()->navigate(folderURL);
        opens.push_back(runUntilPainted(watcher, timer, [&] {
            QAbstractItemView *view = shownItemView(pane);
            return watcher.paintedRows && view && view->model()->rowCount() > 0;
        }));
        count = pane.viewModel()->items().size();
        if (round == 0)
            shownKb = BenchMeasures::residentKb();

        const auto switchToIcons = [&] {
            const qsizetype selected = pane.viewModel()->selectedItems().size();
            timer.restart();
            pane.viewModel()->changeViewMode(ViewMode::icon);
            return runUntilPainted(watcher, timer, [&] {
                QAbstractItemView *view = shownItemView(pane);
                return watcher.paintedRows && pane.fileView()->mode() == ViewMode::icon && view
                       && view->model()->rowCount() > 0 && shownSelectedRows(*view) == selected;
            });
        };
        const auto backToList = [&] {
            timer.restart();
            pane.viewModel()->changeViewMode(ViewMode::list);
            runUntilPainted(watcher, timer, [&] {
                return watcher.paintedRows && pane.fileView()->mode() == ViewMode::list;
            });
        };
        switches.push_back(switchToIcons());
        backToList();

        if (inWindow) {
            timer.restart();
            pane.fileView()->selectAll();
            selectAlls.push_back(runUntilPainted(watcher, timer, [&] {
                return watcher.paintedRows && pane.viewModel()->selectedItems().size() == count;
            }));
            selectedSwitches.push_back(switchToIcons());
            backToList();
        }

        timer.restart();
        pane.viewModel()->navigate(emptyURL);
        runUntilPainted(watcher, timer, [&] {
            QAbstractItemView *view = shownItemView(pane);
            return !pane.viewModel()->isLoading() && watcher.paintedEmpty && view && view->model()->rowCount() == 0;
        });
        // Lets whatever the pane released on leaving go, and the allocator return it, before the
        // memory is read.
        for (int turn = 0; turn < 20; ++turn)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        while (ReleasedMemory::isReturning())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        leftKb = BenchMeasures::residentKb();
        leftPrivateKb = BenchMeasures::privateResidentKb();
        if (round == 0) {
            leftFirstKb = leftKb;
            leftFirstPrivateKb = leftPrivateKb;
        }
    }
    qApp->removeEventFilter(&watcher);

    const double ls = BenchMeasures::median(lsRuns);
    const double open = BenchMeasures::median(opens);
    std::printf("pane-open %s (%lld entries, %s, median of %d rounds, alternating with ls -l)\n",
                qPrintable(folder), qlonglong(count), inWindow ? "in a shown window" : "a pane alone", rounds);
    std::printf("  ls -l                               %.1f ms\n", ls);
    std::printf("  navigate to first rows painted      %.1f ms   ratio %.2fx of ls -l (goal <= 1.0x)\n", open,
                open / ls);
    std::printf("  switch list to icons, rows painted  %.1f ms   (goal <= 300 ms)\n", BenchMeasures::median(switches));
    if (inWindow) {
        std::printf("  Select All, selection published     %.1f ms\n", BenchMeasures::median(selectAlls));
        std::printf("  switch with all selected            %.1f ms   (goal <= 300 ms)\n",
                    BenchMeasures::median(selectedSwitches));
    }
    std::printf("  memory while shown (first round)    %+.1f MB  (goal <= +60 MB)\n",
                double(shownKb - startKb) / 1024);
    std::printf("  memory after leaving (first round)  %+.1f MB private (goal <= +10 MB), %+.1f MB whole\n",
                double(leftFirstPrivateKb - startPrivateKb) / 1024, double(leftFirstKb - startKb) / 1024);
    std::printf("  memory after leaving (last round)   %+.1f MB private, %+.1f MB whole\n",
                double(leftPrivateKb - startPrivateKb) / 1024, double(leftKb - startKb) / 1024);
    return 0;
}

const BenchCommand::Registration registration(
    {QStringLiteral("pane-open"), QStringLiteral("pane-open DIR [ROUNDS]"), runPaneOpen, true});

} // namespace
