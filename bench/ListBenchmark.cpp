// "list DIR": lists and sorts a folder the way a pane does (attributes, types, links, hidden
// files, natural folders-first order) on a worker thread, and measures it beside `ls -l`.
#include "BenchCommand.h"
#include "BenchMeasures.h"

#include "browser/FileItem.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtConcurrent>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int rounds = 3;

long peakResidentKb(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

double listOnce(const QString &folder, qsizetype *count)
{
    QElapsedTimer timer;
    timer.start();
    const QUrl url = QUrl::fromLocalFile(folder);
    const FileItemList items = QtConcurrent::run([url] { return FileItem(url).children(false); }).result();
    *count = items.size();
    return double(timer.nsecsElapsed()) / 1e6;
}

int runList(const QStringList &arguments)
{
    if (arguments.size() != 1 || !QFileInfo(arguments[0]).isDir()) {
        std::fprintf(stderr, "usage: vellumarch-bench list DIR\n");
        return 2;
    }
    const QString folder = arguments[0];
    const QUrl url = QUrl::fromLocalFile(folder);

    // Memory first, in a fresh process: what one listing costs while a pane holds it.
    const long baselineKb = BenchMeasures::residentKb();
    QElapsedTimer timer;
    timer.start();
    FileItemList held = QtConcurrent::run([url] { return FileItem(url).children(false); }).result();
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    const long heldKb = BenchMeasures::residentKb() - baselineKb;
    const long peakKb = peakResidentKb(RUSAGE_SELF);
    const qsizetype count = held.size();
    held.clear();

    BenchMeasures::lsLongMs(folder); // both warm
    double best = 1e18, lsBest = 1e18;
    for (int i = 0; i < rounds; ++i) {
        qsizetype listed = 0;
        best = std::min(best, listOnce(folder, &listed));
        lsBest = std::min(lsBest, BenchMeasures::lsLongMs(folder));
    }
    std::printf("entries:              %lld\n", qlonglong(count));
    std::printf("vellumarch list:      %.1f ms (best of %d warm runs; first run %.1f ms)\n", best,
                rounds, firstMs);
    std::printf("ls -l:                %.1f ms (best of %d warm runs)\n", lsBest, rounds);
    std::printf("time ratio:           %.2fx of ls -l\n", best / lsBest);
    std::printf("memory of the items:  %.1f MB (resident growth while held)\n", double(heldKb) / 1024);
    std::printf("peak memory:          %.1f MB (whole process, during the first listing)\n",
                double(peakKb) / 1024);
    return 0;
}

const BenchCommand::Registration registration({QStringLiteral("list"), QStringLiteral("list DIR"), runList});

} // namespace
