// vellumarch-bench search ROOT TEXT [ROUNDS]: times the name walk of the search field over ROOT
// beside `find ROOT -iname '*TEXT*'`, alternating the two ROUNDS times (default 5) after one
// warm-up run of each, and prints the best and median times and their ratio.
// vellumarch-bench search-tree ROOT [ENTRIES]: creates a tree of ENTRIES entries (default
// 200000; folders three levels deep, files in the deepest ones, one name in 1000 holding
// "needle") to run the search on.
#include "BenchCommand.h"
#include "BenchMeasures.h"

#include "browser/SearchManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run
{
    double seconds;
    qsizetype matches;
};

Run timeFind(const QString &root, const QString &text)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    find.start(QStringLiteral("find"), {root, QStringLiteral("-iname"), QStringLiteral("*%1*").arg(text)});
    find.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QProcess count;
    count.start(QStringLiteral("find"), {root, QStringLiteral("-iname"), QStringLiteral("*%1*").arg(text),
                                         QStringLiteral("-printf"), QStringLiteral("x")});
    count.waitForFinished(-1);
    return {seconds, count.readAllStandardOutput().size()};
}

Run timeWalk(const QString &root, const QString &text)
{
    QEventLoop loop;
    qsizetype matches = 0;
    QElapsedTimer timer;
    timer.start();
    SearchManager::shared().searchNamesSequentially(text, QUrl::fromLocalFile(root), [&](const FileItemList &items) {
        matches = items.size();
        loop.quit();
    });
    loop.exec();
    return {timer.nsecsElapsed() / 1e9, matches};
}

int runSearch(const QStringList &arguments)
{
    if (arguments.size() < 2) {
        std::fprintf(stderr, "search: ROOT and TEXT are needed\n");
        return 2;
    }
    const QString root = QDir(arguments[0]).absolutePath();
    const QString text = arguments[1];
    const int rounds = std::max(1, arguments.value(2, QStringLiteral("5")).toInt());
    timeFind(root, text);
    timeWalk(root, text);
    std::vector<double> find, walk;
    qsizetype findMatches = 0, walkMatches = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run f = timeFind(root, text);
        const Run w = timeWalk(root, text);
        find.push_back(f.seconds);
        walk.push_back(w.seconds);
        findMatches = f.matches;
        walkMatches = w.matches;
    }
    const double findBest = *std::min_element(find.begin(), find.end());
    const double walkBest = *std::min_element(walk.begin(), walk.end());
    std::printf("search %s for \"%s\", %d rounds\n", qPrintable(root), qPrintable(text), rounds);
    std::printf("  find -iname:  best %.3f s  median %.3f s  %lld matches\n", findBest, BenchMeasures::median(find),
                (long long)findMatches);
    std::printf("  name walk:    best %.3f s  median %.3f s  %lld matches (stops at 1000)\n", walkBest,
                BenchMeasures::median(walk), (long long)walkMatches);
    std::printf("  ratio walk/find: best %.2f  median %.2f (goal: at most 1.30)\n", walkBest / findBest,
                BenchMeasures::median(walk) / BenchMeasures::median(find));
    return 0;
}

int runSearchTree(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "search-tree: ROOT is needed\n");
        return 2;
    }
    const QString root = arguments[0];
    const int entries = std::max(8000, arguments.value(1, QStringLiteral("200000")).toInt());
    const int fan = 20; // 20 + 400 + 8000 folders
    const int folders = fan + fan * fan + fan * fan * fan;
    const int leaves = fan * fan * fan;
    const int files = entries - folders;
    int made = 0, serial = 0, leafIndex = 0;
    for (int a = 0; a < fan; ++a) {
        for (int b = 0; b < fan; ++b) {
            for (int c = 0; c < fan; ++c) {
                const QString leaf = QStringLiteral("%1/dir-%2/sub-%3/leaf-%4").arg(root).arg(a).arg(b).arg(c);
                if (!QDir().mkpath(leaf))
                    return 1;
                const int filesHere = files / leaves + (leafIndex++ < files % leaves ? 1 : 0);
                for (int f = 0; f < filesHere; ++f, ++serial) {
                    const QString name = serial % 1000 == 0 ? QStringLiteral("Report-NEEDLE-%1.txt").arg(serial)
                                                            : QStringLiteral("file-%1.txt").arg(serial);
                    QFile file(leaf + QLatin1Char('/') + name);
                    if (!file.open(QIODevice::WriteOnly))
                        return 1;
                    ++made;
                }
            }
        }
    }
    std::printf("made %d folders and %d files under %s\n", folders, made, qPrintable(root));
    return 0;
}

const BenchCommand::Registration searchRegistration({QStringLiteral("search"),
    QStringLiteral("search ROOT TEXT [ROUNDS]   name walk of the search field beside find -iname"), runSearch});
const BenchCommand::Registration treeRegistration({QStringLiteral("search-tree"),
    QStringLiteral("search-tree ROOT [ENTRIES]  make a tree for the search benchmark"), runSearchTree});

} // namespace
