// "outside-changes [COUNT] [--view list|icon|column] [--sort name|date] [--deeper] [--new]": a
// pane (offscreen) shows a folder of COUNT files (40,000 by default) made for the run; with --deeper,
// the column view shows it as its second column, opened from the folder above it, which the
// pane's model shows. Then:
//   - the folder is listed again, three times (by the pane's model, or by the column view for
//     its second column); the median CPU time (every thread of the program) of one listing, from
//     the request until the view shows it, is the reference;
//   - another program (`find ... -exec touch`) gives every file of the folder a new modification
//     date, or with --new makes COUNT more files there, and the run waits until the view shows
//     every file with the new date, or every new file.
// Prints the program's CPU time for the outside changes beside the listing's (the check whether
// all are shown, a walk of the items every 50 ms, included), the wall time until
// every change was shown, and the longest gap between the ticks of a 10 ms timer on the main
// thread while the changes arrived: the longest the window could not answer.
#include "BenchCommand.h"
#include "BenchMeasures.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kDefaultCount = 40000;
constexpr double kGiveUpMs = 600000;

// Runs events until done() holds; false when it did not within the limit.
template <typename Done>
bool runUntil(Done done, double limitMs = kGiveUpMs)
{
    QElapsedTimer timer;
    timer.start();
    // Wakes the wait now and then, should nothing else come.
    QTimer tick;
    tick.start(20);
    while (!done()) {
        if (double(timer.elapsed()) > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the events already queued, and those they queue, for a moment: waiting for them, since
// a loop polling for them would spin and count its own spinning as the program's time.
void drain()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

bool makeFiles(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/file-%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return false;
    }
    return true;
}

ViewMode viewModeNamed(const QString &name)
{
    if (name == QLatin1String("icon"))
        return ViewMode::icon;
    if (name == QLatin1String("column"))
        return ViewMode::column;
    return ViewMode::list;
}

bool everyItemHasDate(const FileItemList &items, const QDateTime &date, qsizetype count)
{
    if (items.size() != count)
        return false;
    return std::all_of(items.cbegin(), items.cend(),
                       [&date](const FileItemPtr &item) { return item->modificationDate() == date; });
}

int runOutsideChanges(const QStringList &arguments)
{
    QStringList rest = arguments;
    const auto option = [&rest](const QString &name, const QString &fallback) {
        const qsizetype at = rest.indexOf(name);
        if (at < 0 || at + 1 >= rest.size())
            return fallback;
        const QString value = rest[at + 1];
        rest.remove(at, 2);
        return value;
    };
    const QString viewName = option(QStringLiteral("--view"), QStringLiteral("list"));
    const QString sort = option(QStringLiteral("--sort"), QStringLiteral("name"));
    const bool deeper = rest.removeAll(QStringLiteral("--deeper")) > 0;
    const bool made = rest.removeAll(QStringLiteral("--new")) > 0;
    const int count = rest.isEmpty() ? kDefaultCount : rest[0].toInt();
    if (rest.size() > 1 || count <= 0) {
        std::fprintf(stderr, "usage: vellumarch-bench outside-changes [COUNT] [--view list|icon|column] "
                             "[--sort name|date] [--deeper] [--new]\n");
        return 2;
    }
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/shown");
    if (!QDir().mkpath(folder) || !makeFiles(folder, count)) {
        std::fprintf(stderr, "cannot make the files in %s\n", qPrintable(folder));
        return 1;
    }

    const QString view = deeper ? QStringLiteral("column") : viewName;
    PaneContainerViewController pane(QUrl::fromLocalFile(deeper ? root.path() : folder));
    pane.resize(1200, 800);
    pane.show();
    BrowserViewModel &model = *pane.viewModel();
    model.changeViewMode(viewModeNamed(view));
    if (sort == QLatin1String("date"))
        model.applySortDescriptor(SortDescriptor{QStringLiteral("modificationDate"), true});
    if (!runUntil([&] { return !model.isLoading() && !model.items().isEmpty() && pane.fileView(); })) {
        std::fprintf(stderr, "the folder was not shown\n");
        return 1;
    }
    auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
    if (deeper) {
        if (!columns) {
            std::fprintf(stderr, "no column view\n");
            return 1;
        }
        columns->restorePath(QUrl::fromLocalFile(folder));
    }
    // The items the view shows of the folder.
    const auto shownItems = [&]() -> FileItemList {
        if (!deeper)
            return model.items();
        return columns->columnViews().size() == 2 ? columns->columnViews()[1]->itemModel()->items() : FileItemList();
    };
    if (!runUntil([&] { return shownItems().size() == count; })) {
        std::fprintf(stderr, "the folder was not shown\n");
        return 1;
    }
    drain();

    // The reference: one listing of the folder, until the view has taken it.
    std::vector<double> listings;
    for (int round = 0; round < 3; ++round) {
        bool published = false;
        QMetaObject::Connection connection;
        const double before = BenchMeasures::cpuMs(RUSAGE_SELF);
        if (deeper) {
            columns->reloadColumns(false, QList<QUrl>{QUrl::fromLocalFile(folder)});
            columns->performAfterColumnsSettle([&published] { published = true; });
        } else {
            connection = QObject::connect(&model, &BrowserViewModel::itemsChanged, [&published] { published = true; });
            model.reloadContents();
        }
        runUntil([&] { return published; });
        drain();
        listings.push_back(BenchMeasures::cpuMs(RUSAGE_SELF) - before);
        QObject::disconnect(connection);
    }

    // The outside changes, with the main thread's ticks watched.
    QElapsedTimer sinceTick;
    double longestGapMs = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    // In UTC, as items carry their dates: comparing with a local time would convert every
    // item's date through the time zone, and the look would cost more than what it looks at.
    const QDateTime date =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 100000, Qt::UTC);
    // Started before the measure and set going by a line on its input, so that starting a
    // process is not counted as the program's work.
    QProcess toucher;
    toucher.setProgram(QStringLiteral("sh"));
    const QString change =
        made ? QStringLiteral("read go && cd \"$0\" && seq -f 'new-%g.txt' 1 %1 | xargs touch -m -d @%2").arg(count)
             : QStringLiteral("read go && find \"$0\" -maxdepth 1 -type f -exec touch -m -d @%2 {} +");
    toucher.setArguments({QStringLiteral("-c"), change.arg(date.toSecsSinceEpoch()), folder});
    toucher.start();
    if (!toucher.waitForStarted()) {
        std::fprintf(stderr, "cannot start sh\n");
        return 1;
    }
    // Whether every change is shown is looked at now and then: looking costs a walk of the items.
    bool allShown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        allShown = toucher.state() == QProcess::NotRunning
                   && (made ? shownItems().size() == 2 * count : everyItemHasDate(shownItems(), date, count));
    });
    QElapsedTimer wall;
    const double before = BenchMeasures::cpuMs(RUSAGE_SELF);
    wall.start();
    sinceTick.start();
    ticks.start(10);
    look.start(50);
    toucher.write("go\n");
    bool shown = runUntil([&] { return allShown; });
    look.stop();
    drain();
    ticks.stop();
    const double changesMs = BenchMeasures::cpuMs(RUSAGE_SELF) - before;
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    if (toucher.exitStatus() != QProcess::NormalExit || toucher.exitCode() != 0) {
        std::fprintf(stderr, "touch failed: %s\n", toucher.readAllStandardError().constData());
        return 1;
    }
    std::printf("outside-changes: %d files, %s view%s, sorted by %s\n", count, qPrintable(view),
                deeper ? " (second column)" : "", qPrintable(sort));
    std::printf("  listing once (median of 3):  %8.1f ms CPU\n", BenchMeasures::median(listings));
    std::printf(made ? "  as many files made outside:  %8.1f ms CPU, all shown after %.0f ms%s\n"
                     : "  every file touched outside:  %8.1f ms CPU, all shown after %.0f ms%s\n",
                changesMs, wallMs,
                shown ? "" : " (NOT all shown: gave up)");
    std::printf("  longest main-thread gap:     %8.1f ms (10 ms timer)\n", longestGapMs);
    return shown ? 0 : 1;
}

const BenchCommand::Registration registration({QStringLiteral("outside-changes"),
                                                QStringLiteral("outside-changes [COUNT] [--view list|icon|column] "
                                                               "[--sort name|date] [--deeper] [--new]"),
                                                runOutsideChanges, true});

} // namespace
