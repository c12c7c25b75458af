// vellumarch-bench tags ROOT: adds one tag name to and removes another from every regular file
// under ROOT as one bulk tag edit, then has setfattr write one attribute value to the same files,
// and prints both times. The edit leaves "Bench" on every file.
#include "BenchCommand.h"

#include "tags/TagManager.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace {

// User plus system time used so far by this process (who = RUSAGE_SELF) or by its waited-for
// children (RUSAGE_CHILDREN), in seconds: the machine is shared, so wall time alone is noisy.
double cpuSeconds(int who)
{
    struct rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QStringList regularFilesUnder(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

std::optional<qint64> timeApplyTagEdits(const QStringList &paths, bool &allSucceeded)
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    TagManager::shared().applyTagEdits({QStringLiteral("Bench")}, {QStringLiteral("Old")}, urls,
                                       [&](bool ok) {
                                           allSucceeded = ok;
                                           loop.quit();
                                       });
    loop.exec();
    return timer.nsecsElapsed();
}

// setfattr takes many files per run; batches keep the argument list well below the limit.
std::optional<qint64> timeSetfattr(const QStringList &paths)
{
    constexpr qsizetype batch = 1000;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype first = 0; first < paths.size(); first += batch) {
        QStringList arguments{QStringLiteral("-n"), QStringLiteral("user.vellumarch.bench"),
                              QStringLiteral("-v"), QStringLiteral("1"), QStringLiteral("--")};
        arguments += paths.mid(first, batch);
        QProcess process;
        process.start(QStringLiteral("setfattr"), arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return std::nullopt;
    }
    return timer.nsecsElapsed();
}

int run(const QStringList &arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: vellumarch-bench tags ROOT\n");
        return 2;
    }
    const QStringList paths = regularFilesUnder(arguments.first());
    if (paths.isEmpty()) {
        std::fprintf(stderr, "vellumarch-bench tags: no regular files under %s\n", qPrintable(arguments.first()));
        return 2;
    }
    std::printf("tags: %lld files under %s\n", qlonglong(paths.size()), qPrintable(arguments.first()));
    bool allSucceeded = false;
    const double selfBefore = cpuSeconds(RUSAGE_SELF);
    const auto editNs = timeApplyTagEdits(paths, allSucceeded);
    const double editCpu = cpuSeconds(RUSAGE_SELF) - selfBefore;
    std::printf("  applyTagEdits (+1 name, -1 name): %.1f ms%s\n", double(*editNs) / 1e6,
                allSucceeded ? "" : " (some items failed)");
    const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
    const auto setfattrNs = timeSetfattr(paths);
    const double setfattrCpu = cpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
    if (!setfattrNs) {
        std::printf("  setfattr: could not run\n");
        return 1;
    }
    std::printf("  setfattr (one value):             %.1f ms\n", double(*setfattrNs) / 1e6);
    std::printf("  ratio: %.2f\n", double(*editNs) / double(*setfattrNs));
    std::printf("  cpu: ours %.1f ms, setfattr %.1f ms, ratio %.2f\n", editCpu * 1e3, setfattrCpu * 1e3,
                setfattrCpu > 0 ? editCpu / setfattrCpu : 0.0);
    return allSucceeded ? 0 : 1;
}

const BenchCommand::Registration registration({QStringLiteral("tags"), QStringLiteral("tags ROOT"), run});

} // namespace
