// vellumarch-bench extract [--clean] ARCHIVE: extracts ARCHIVE beside itself through the pane's
// extract command (Extract: the directory checks and the unzip tool; --clean: the own reader),
// the whole flow headless from the command to the placed result, then has "unzip -q -o" alone
// extract the same archive on the same disk, and prints both times. With --clean it also
// prints the process's peak memory after the own reader's run. Both results are removed.
#include "BenchCommand.h"

#include "archive/ArchiveHost.h"
#include "archive/ArchiveUtilities.h"
#include "archive/PaneArchiveController.h"
#include "browser/BrowserViewModel.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/Scheduler.h"
#include "progress/FileOperationProgressTracker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The pane as the extraction sees it: the archive selected, nothing shown.
class BenchHost : public ArchiveHost
{
public:
    explicit BenchHost(const QUrl &archive) : m_archive(archive), m_model(QUrl::fromLocalFile(QFileInfo(archive.toLocalFile()).absolutePath())) {}

    BrowserViewModel *viewModel() const override { return const_cast<BrowserViewModel *>(&m_model); }
    QList<QUrl> selectedItemURLsInViewOrder() const override { return {m_archive}; }
    void reloadContents() override {}
    void selectArchiveResult(const QUrl &url) override { selected = url; }
    std::optional<QUuid> operationWindowID() const override { return std::nullopt; }

    std::optional<QUrl> selected;

private:
    QUrl m_archive;
    BrowserViewModel m_model;
};

bool hasTemporaryFolders(const QString &folder)
{
    return !QDir(folder).entryList({QStringLiteral(".Vellumarch-extract-*")},
                                   QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty();
}

double peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int run(const QStringList &arguments)
{
    bool clean = false;
    QString archivePath;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--clean"))
            clean = true;
        else
            archivePath = argument;
    }
    if (archivePath.isEmpty()) {
        std::fprintf(stderr, "usage: vellumarch-bench extract [--clean] ARCHIVE\n");
        return 2;
    }
    const QFileInfo info(archivePath);
    const QString folder = info.absolutePath();
    const QUrl archive = QUrl::fromLocalFile(info.absoluteFilePath());

    FileOperationProgressTracker tracker(Clock::system(), Scheduler::system());
    BenchHost host(archive);
    PaneArchiveEnvironment environment;
    environment.tracker = &tracker;
    PaneArchiveController controller(host, environment);

    const double peakBefore = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    if (clean)
        controller.cleanExtractArchive();
    else
        controller.extractArchive();
    while (tracker.results().value().isEmpty() || hasTemporaryFolders(folder)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    const double oursMs = double(timer.nsecsElapsed()) / 1e6;
    const double peakAfter = peakMegabytes();
    const FileOperationResult result = tracker.results().value().first();
    if (result.outcome != FileOperationOutcome::succeeded) {
        for (const FailedFileInfo &row : tracker.failedFiles().value())
            std::printf("extract failed: %s\n", qPrintable(row.errorMessage));
        return 1;
    }
    const qint64 extractedBytes = host.selected ? ArchiveUtilities::itemByteCount(*host.selected) : 0;
    if (host.selected)
        ArchiveUtilities::removeItemIgnoringErrors(*host.selected);

    const QString baseline = folder + QStringLiteral("/.vellumarch-bench-baseline-") + QUuid::createUuid().toString(QUuid::Id128);
    timer.restart();
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/unzip"),
                {QStringLiteral("-q"), QStringLiteral("-o"), info.absoluteFilePath(), QStringLiteral("-d"), baseline});
    unzip.waitForFinished(-1);
    const double theirsMs = double(timer.nsecsElapsed()) / 1e6;
    ArchiveUtilities::removeItemIgnoringErrors(QUrl::fromLocalFile(baseline));

    std::printf("extract%s %s: %lld bytes in the archive, %lld extracted\n", clean ? " --clean" : "",
                qPrintable(archivePath), qlonglong(info.size()), qlonglong(extractedBytes));
    std::printf("  ours:          %9.1f ms\n", oursMs);
    std::printf("  unzip -q -o:   %9.1f ms\n", theirsMs);
    std::printf("  ratio:         %9.3f\n", oursMs / theirsMs);
    if (clean)
        std::printf("  peak memory:   %9.1f MiB after the run (%.1f MiB before it)\n", peakAfter, peakBefore);
    return 0;
}

const BenchCommand::Registration registration({QStringLiteral("extract"), QStringLiteral("extract [--clean] ARCHIVE"),
                                               run});

} // namespace
