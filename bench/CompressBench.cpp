// vellumarch-bench compress [--clean] [--password] TREE: compresses the folder TREE into a zip
// archive beside it with the compressor the compress commands use (walk, byte total, the zip
// tool with its member list and progress reading, the terminal that answers the password
// prompts), then has "zip -r -y -q" alone archive the same folder on the same disk, and prints
// both times. Both archives are removed afterwards.
#include "BenchCommand.h"

#include "archive/ArchiveUtilities.h"
#include "archive/CleanArchiveManager.h"
#include "platform/FilePath.h"
#include "platform/ToolProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

int run(const QStringList &arguments)
{
    bool clean = false;
    bool password = false;
    QString tree;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--clean"))
            clean = true;
        else if (argument == QLatin1String("--password"))
            password = true;
        else
            tree = argument;
    }
    if (tree.isEmpty()) {
        std::fprintf(stderr, "usage: vellumarch-bench compress [--clean] [--password] TREE\n");
        return 2;
    }
    const QFileInfo info(tree);
    const QString folder = info.absolutePath();
    const QString ours = folder + QStringLiteral("/.vellumarch-bench-") + QUuid::createUuid().toString(QUuid::Id128)
                         + QStringLiteral(".zip.partial");
    const QString theirs = folder + QStringLiteral("/.vellumarch-bench-baseline-")
                           + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".zip");
    const QUrl item = QUrl::fromLocalFile(info.absoluteFilePath());

    QElapsedTimer timer;
    timer.start();
    std::atomic<qint64> reported = 0;
    const qint64 total = ArchiveUtilities::totalByteCount({item});
    CleanArchiveManager::CompressCallbacks callbacks;
    callbacks.onMemberAdded = [&reported](const QByteArray &, qint64 bytes) { reported += bytes; };
    std::atomic<qint64> startedNs = 0;
    callbacks.onProcessChange = [&](const std::shared_ptr<ToolProcess> &tool) {
        if (tool)
            startedNs = timer.nsecsElapsed();
    };
    const auto result = CleanArchiveManager::shared().compress(
        {item}, QUrl::fromLocalFile(ours),
        password ? std::optional<QString>(QStringLiteral("bench password")) : std::nullopt, clean, callbacks);
    const double oursMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 oursSize = QFileInfo(ours).size();
    ::unlink(ours.toLocal8Bit().constData());
    if (!result.succeeded) {
        std::printf("compress failed: %s\n", qPrintable(result.message.trimmed()));
        return 1;
    }

    timer.restart();
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-r"), QStringLiteral("-y"), QStringLiteral("-q"),
                                                theirs, info.fileName()});
    zip.waitForFinished(-1);
    const double theirsMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 theirsSize = QFileInfo(theirs).size();
    ::unlink(theirs.toLocal8Bit().constData());

    std::printf("compress%s%s %s: %lld bytes in the tree, %lld reported as added\n", clean ? " --clean" : "",
                password ? " --password" : "", qPrintable(tree), qlonglong(total), qlonglong(reported.load()));
    std::printf("  ours:          %9.1f ms  (archive %lld bytes; byte total, walk and sizes %.1f ms)\n", oursMs,
                qlonglong(oursSize), double(startedNs.load()) / 1e6);
    std::printf("  zip -r -y -q:  %9.1f ms  (archive %lld bytes)\n", theirsMs, qlonglong(theirsSize));
    std::printf("  ratio:         %9.3f\n", oursMs / theirsMs);
    return 0;
}

const BenchCommand::Registration registration({QStringLiteral("compress"),
                                               QStringLiteral("compress [--clean] [--password] TREE"), run});

} // namespace
