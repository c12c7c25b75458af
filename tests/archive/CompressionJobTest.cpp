#include "archive/ArchiveHost.h"
#include "archive/ArchivePasswordPrompter.h"
#include "archive/ArchiveProcessRegistry.h"
#include "archive/ArchiveUtilities.h"
#include "archive/PaneArchiveController.h"
#include "browser/BrowserViewModel.h"
#include "platform/L10n.h"
#include "platform/Progress.h"
#include "platform/SystemSound.h"
#include "progress/FileOperationProgressTracker.h"

#include "ArchiveJobFakes.h"
#include "ArchiveTestSupport.h"
#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <QDir>
#include <QDirIterator>
#include <thread>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

using namespace ArchiveTestSupport;

namespace {

class CompressionJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SystemSound::setPlayer([this](const QString &name) { sounds << name; });
        model = std::make_unique<BrowserViewModel>(QUrl::fromLocalFile(tree.root()));
        host.model = model.get();
        makeController({});
    }

    void TearDown() override
    {
        controller.reset();
        SystemSound::setPlayer({});
    }

    void makeController(std::function<void(std::function<void()>)> startInBackground)
    {
        PaneArchiveEnvironment environment;
        environment.tracker = &tracker;
        environment.scheduler = &time;
        environment.clock = &time;
        environment.passwordPrompter = &prompter;
        environment.startInBackground = std::move(startInBackground);
        controller = std::make_unique<PaneArchiveController>(host, environment);
    }

    // Background steps held until the test runs them.
    void holdBackgroundSteps()
    {
        makeController([this](std::function<void()> step) { heldSteps.append(std::move(step)); });
    }

    void select(const QStringList &relative)
    {
        host.selection.clear();
        for (const QString &path : relative)
            host.selection << QUrl::fromLocalFile(tree.path(path));
    }

    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(tree.path(relative)); }

    FileOperationResult waitForResult()
    {
        EXPECT_TRUE(waitUntil([&] { return !tracker.results().value().isEmpty(); }));
        drainEvents();
        return tracker.results().value().isEmpty() ? FileOperationResult() : tracker.results().value().first();
    }

    QStringList entries(const QString &relative = {}) const
    {
        return QDir(tree.path(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name);
    }

    QUuid activeID() const
    {
        const auto active = tracker.activeOperations().value();
        return active.isEmpty() ? QUuid() : active.first()->id;
    }

    PaneArchiveController::Work writingWork(const QByteArray &contents = "zip data")
    {
        return [contents](const QUuid &, const std::shared_ptr<Progress> &, const QUrl &archive) {
            writeFile(FilePath::fromUrl(archive), contents);
            return CleanArchiveManager::CompressResult{true, {}, {}};
        };
    }

    FakeTime time;
    FileOperationProgressTracker tracker{time, time};
    TempTree tree;
    std::unique_ptr<BrowserViewModel> model;
    FakeArchiveHost host;
    ScriptedPrompter prompter;
    std::unique_ptr<PaneArchiveController> controller;
    QStringList sounds;
    QList<std::function<void()>> heldSteps;
};

} // namespace

TEST_F(CompressionJobTest, SuccessLeavesOneSelectedArchiveAndOneSound)
{
    tree.file(QStringLiteral("F/report.pdf"), "pdf data");
    select({QStringLiteral("F/report.pdf")});
    controller->compressItems();

    const QUuid id = activeID();
    ASSERT_FALSE(id.isNull());
    // While it runs, the listing shows the final name in progress and the reloads are held.
    EXPECT_TRUE(tracker.presentationDestinationPaths().contains(bytes(tree.path(QStringLiteral("F/report.zip")))));
    EXPECT_EQ(model->directoryWatcherReloadSuspendCount(), 1);
    EXPECT_EQ(host.reloads, 1);

    const FileOperationResult result = waitForResult();
    EXPECT_EQ(result.outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(result.succeededCount, 1);
    EXPECT_EQ(result.operationType, L10n::text(QStringLiteral("operation.compress")));
    EXPECT_EQ(result.originWindowID, host.windowID);
    EXPECT_EQ(entries(QStringLiteral("F")), (QStringList{"report.pdf", "report.zip"}));
    EXPECT_EQ(zipMembers(bytes(tree.path(QStringLiteral("F/report.zip")))), (QList<QByteArray>{"report.pdf"}));
    EXPECT_EQ(host.selected, (QList<QUrl>{url(QStringLiteral("F/report.zip"))}));
    EXPECT_EQ(sounds, (QStringList{"Volume Mount"}));
    EXPECT_EQ(model->directoryWatcherReloadSuspendCount(), 0);
    EXPECT_TRUE(tracker.presentationDestinationPaths().isEmpty());
    EXPECT_TRUE(controller->archiveProcesses().isEmpty());
}

TEST_F(CompressionJobTest, PlainAndCleanCommandsDifferOnlyInMetadata)
{
    tree.file(QStringLiteral("F/doc"));
    tree.file(QStringLiteral("F/.DS_Store"));
    select({QStringLiteral("F")});
    controller->compressItems();
    waitForResult();
    controller->cleanCompressItems();
    ASSERT_TRUE(waitUntil([&] { return tracker.results().value().size() == 2; }));
    drainEvents();
    EXPECT_EQ(zipMembers(bytes(tree.path(QStringLiteral("F.zip")))), (QList<QByteArray>{"F/", "F/.DS_Store", "F/doc"}));
    EXPECT_EQ(zipMembers(bytes(tree.path(QStringLiteral("F 1.zip")))), (QList<QByteArray>{"F/", "F/doc"}));
    EXPECT_EQ(tracker.results().value().first().operationType, L10n::text(QStringLiteral("operation.cleanCompress")));
}

TEST_F(CompressionJobTest, PasswordCommands)
{
    tree.file(QStringLiteral("doc"));
    select({QStringLiteral("doc")});

    controller->compressItemsWithPassword(); // cancelled
    EXPECT_TRUE(tracker.activeOperations().value().isEmpty());
    EXPECT_EQ(entries(), (QStringList{"doc"}));

    prompter.answer = QStringLiteral(" secret ");
    controller->cleanCompressItemsWithPassword();
    ASSERT_EQ(waitForResult().outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(prompter.titles, (QStringList{L10n::text(QStringLiteral("dialog.compressWithPassword.title")),
                                            L10n::text(QStringLiteral("dialog.cleanCompressWithPassword.title"))}));
    EXPECT_EQ(prompter.confirmations, (QList<bool>{true, true}));
    EXPECT_TRUE(ArchiveUtilities::isPasswordProtectedArchive(url(QStringLiteral("doc.zip"))));
    EXPECT_TRUE(testsCleanWithPassword(bytes(tree.path(QStringLiteral("doc.zip"))), QStringLiteral(" secret ")));
}

TEST_F(CompressionJobTest, NoModelOrNoSelectionDoesNothing)
{
    tree.file(QStringLiteral("doc"));
    controller->compressItems();
    select({QStringLiteral("doc")});
    host.model = nullptr;
    controller->compressItems();
    drainEvents();
    EXPECT_TRUE(tracker.activeOperations().value().isEmpty());
    EXPECT_TRUE(tracker.results().value().isEmpty());
}

TEST_F(CompressionJobTest, CancelWhileTheToolRunsLeavesNothing)
{
    // Large and sparse: zip needs many seconds for it, reading takes no disk space.
    const QByteArray big = bytes(tree.path(QStringLiteral("big")));
    const int fd = ::open(big.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 16LL << 30), 0);
    ::close(fd);
    select({QStringLiteral("big")});
    controller->compressItems();
    const QUuid id = activeID();
    ASSERT_TRUE(waitUntil([&] { return controller->archiveProcesses().archiveProcess(id) != nullptr; }));
    // Cancelled once the tool is writing its scratch file, which must be gone afterwards even
    // when the tool dies in its interrupt handler.
    ASSERT_TRUE(waitUntil([&] {
        QDirIterator scratch(tree.root(), {QStringLiteral("zi*")}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
        return scratch.hasNext();
    }));
    const int reloadsBefore = host.reloads;
    tracker.cancelOperation(id);

    const FileOperationResult result = waitForResult();
    EXPECT_EQ(result.outcome, FileOperationOutcome::cancelled);
    EXPECT_EQ(entries(), (QStringList{"big"})); // no archive, no ".partial", no "zi…" scratch file
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_TRUE(host.selected.isEmpty());
    EXPECT_EQ(host.reloads, reloadsBefore + 1);
    EXPECT_TRUE(tracker.failedFiles().value().isEmpty());
}

TEST_F(CompressionJobTest, CancelAfterTheToolSucceededRemovesTheArchive)
{
    tree.file(QStringLiteral("doc"), "12345");
    std::atomic<qint64> totalWhenWorkStarted = 0;
    controller->performArchiveCompression(
        {url(QStringLiteral("doc"))}, url(QStringLiteral("doc.zip")), QStringLiteral("Compress"),
        QStringLiteral("archive.error.compressFailed"),
        [&totalWhenWorkStarted](const QUuid &, const std::shared_ptr<Progress> &progress, const QUrl &archive) {
            totalWhenWorkStarted = progress->totalUnitCount();
            const auto result = CleanArchiveManager().compress({}, archive, std::nullopt, false);
            writeFile(FilePath::fromUrl(archive), "finished archive");
            progress->cancel();
            return CleanArchiveManager::CompressResult{true, result.message, {}};
        });
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::cancelled);
    EXPECT_EQ(entries(), (QStringList{"doc"}));
    EXPECT_TRUE(sounds.isEmpty());
    // The byte total is counted on the worker, before the work begins.
    EXPECT_EQ(totalWhenWorkStarted, 5);
}

TEST_F(CompressionJobTest, FailureRowsCarryTheToolTextOrTheKeyText)
{
    const struct
    {
        QString message;
        QString expected;
    } cases[] = {
        {QStringLiteral("  zip error: Nothing to do!\n"), QStringLiteral("zip error: Nothing to do!")},
        {QStringLiteral(" \n"), L10n::text(QStringLiteral("archive.error.cleanCompressFailed"))},
    };
    tree.file(QStringLiteral("doc"));
    for (const auto &c : cases) {
        tracker.clearErrors();
        controller->performArchiveCompression(
            {url(QStringLiteral("doc"))}, url(QStringLiteral("doc.zip")), QStringLiteral("Clean"),
            QStringLiteral("archive.error.cleanCompressFailed"),
            [message = c.message](const QUuid &, const std::shared_ptr<Progress> &, const QUrl &archive) {
                writeFile(FilePath::fromUrl(archive), "half");
                return CleanArchiveManager::CompressResult{false, message, {}};
            });
        ASSERT_TRUE(waitUntil([&] { return tracker.activeOperations().value().isEmpty(); }));
        const auto rows = tracker.failedFiles().value();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().errorMessage, c.expected);
        EXPECT_FALSE(rows.first().canRetry);
        EXPECT_EQ(tracker.results().value().first().outcome, FileOperationOutcome::failed);
        EXPECT_EQ(entries(), (QStringList{"doc"}));
    }
    EXPECT_TRUE(sounds.isEmpty());
}

// A file that took the chosen name while the tool ran is never replaced: the job fails.
TEST_F(CompressionJobTest, ANameTakenMeanwhileFailsAndReplacesNothing)
{
    tree.file(QStringLiteral("doc"));
    const QByteArray destination = bytes(tree.path(QStringLiteral("doc.zip")));
    controller->performArchiveCompression(
        {url(QStringLiteral("doc"))}, url(QStringLiteral("doc.zip")), QStringLiteral("Compress"),
        QStringLiteral("archive.error.compressFailed"),
        [destination](const QUuid &, const std::shared_ptr<Progress> &, const QUrl &archive) {
            writeFile(FilePath::fromUrl(archive), "new archive");
            writeFile(destination, "someone else's file");
            return CleanArchiveManager::CompressResult{true, {}, {}};
        });
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::failed);
    EXPECT_EQ(tree.read(QStringLiteral("doc.zip")), "someone else's file");
    EXPECT_EQ(entries(), (QStringList{"doc", "doc.zip"}));
    ASSERT_EQ(tracker.failedFiles().value().size(), 1);
    EXPECT_FALSE(tracker.failedFiles().value().first().errorMessage.isEmpty());
    EXPECT_TRUE(host.selected.isEmpty());
}

TEST_F(CompressionJobTest, TheReloadHoldEndsWithTheLastOfTwoJobs)
{
    holdBackgroundSteps();
    tree.file(QStringLiteral("a"));
    tree.file(QStringLiteral("b"));
    controller->performArchiveCompression({url(QStringLiteral("a"))}, url(QStringLiteral("a.zip")), QStringLiteral("C"),
                                          QStringLiteral("archive.error.compressFailed"), writingWork());
    controller->performArchiveCompression({url(QStringLiteral("b"))}, url(QStringLiteral("b.zip")), QStringLiteral("C"),
                                          QStringLiteral("archive.error.compressFailed"), writingWork());
    EXPECT_EQ(model->directoryWatcherReloadSuspendCount(), 2);
    ASSERT_EQ(heldSteps.size(), 2);

    heldSteps[0]();
    drainEvents();
    EXPECT_EQ(model->directoryWatcherReloadSuspendCount(), 1);
    model->setHasPendingDirectoryWatcherReload(true);
    heldSteps[1]();
    drainEvents();
    EXPECT_EQ(model->directoryWatcherReloadSuspendCount(), 0);
    EXPECT_FALSE(model->hasPendingDirectoryWatcherReload());
    EXPECT_EQ(host.selected, (QList<QUrl>{url(QStringLiteral("a.zip")), url(QStringLiteral("b.zip"))}));
}

// A job whose pane closed before its background step began ends as cancelled, not running forever.
TEST_F(CompressionJobTest, AJobWhosePaneWentAwayBeforeItStartedEndsCancelled)
{
    holdBackgroundSteps();
    tree.file(QStringLiteral("doc"));
    select({QStringLiteral("doc")});
    controller->compressItems();
    ASSERT_EQ(heldSteps.size(), 1);
    controller.reset();
    heldSteps[0]();
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::cancelled);
    EXPECT_TRUE(tracker.activeOperations().value().isEmpty());
    EXPECT_TRUE(tracker.presentationDestinationPaths().isEmpty());
    EXPECT_EQ(entries(), (QStringList{"doc"}));
    EXPECT_EQ(model->directoryWatcherReloadSuspendCount(), 0);
}

// A member left out for a line break in its name is a failure of its own: partially failed.
TEST_F(CompressionJobTest, AMemberLeftOutMakesTheJobPartiallyFailed)
{
    tree.file(QStringLiteral("F/ok"));
    tree.file(QStringLiteral("F/two\nlines"));
    select({QStringLiteral("F")});
    controller->compressItems();
    const FileOperationResult result = waitForResult();
    EXPECT_EQ(result.outcome, FileOperationOutcome::partiallyFailed);
    ASSERT_EQ(tracker.failedFiles().value().size(), 1);
    EXPECT_TRUE(tracker.failedFiles().value().first().errorMessage.contains(QLatin1String("two\nlines")));
    EXPECT_EQ(zipMembers(bytes(tree.path(QStringLiteral("F.zip")))), (QList<QByteArray>{"F/", "F/ok"}));
    EXPECT_EQ(host.selected, (QList<QUrl>{url(QStringLiteral("F.zip"))}));
    EXPECT_TRUE(sounds.isEmpty());
}

// The first item in view order names the archive's folder; items at several depths are stored
// relative to their deepest common folder.
TEST_F(CompressionJobTest, SelectionAcrossExpandedFolders)
{
    tree.file(QStringLiteral("F/sub/x.txt"));
    tree.file(QStringLiteral("F/y.txt"));
    select({QStringLiteral("F/sub/x.txt"), QStringLiteral("F/y.txt")});
    controller->compressItems();
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::succeeded);
    const QString archive = QStringLiteral("F/sub/") + L10n::text(QStringLiteral("archive.defaultName")) + ".zip";
    EXPECT_EQ(zipMembers(bytes(tree.path(archive))), (QList<QByteArray>{"sub/x.txt", "y.txt"}));
}

TEST_F(CompressionJobTest, ArchiveNames)
{
    tree.file(QStringLiteral("report.pdf"));
    tree.folder(QStringLiteral("Release 1.5"));
    tree.file(QStringLiteral("backup.tar.gz"));
    tree.file(QStringLiteral(".bashrc"));
    const auto nameFor = [&](const QStringList &items) {
        QList<QUrl> urls;
        for (const QString &item : items)
            urls << url(item);
        return controller->archiveDestinationURL(urls);
    };
    EXPECT_EQ(nameFor({"report.pdf"}), url("report.zip"));
    tree.file(QStringLiteral("report.zip"));
    EXPECT_EQ(nameFor({"report.pdf"}), url("report 1.zip"));
    tree.file(QStringLiteral("report 1.zip"));
    EXPECT_EQ(nameFor({"report.pdf"}), url("report 2.zip"));
    EXPECT_EQ(nameFor({"Release 1.5"}), url("Release 1.zip"));
    EXPECT_EQ(nameFor({"backup.tar.gz"}), url("backup.tar.zip"));
    EXPECT_EQ(nameFor({".bashrc"}), url(".bashrc.zip"));
    EXPECT_EQ(nameFor({"report.pdf", "backup.tar.gz"}),
              url(L10n::text(QStringLiteral("archive.defaultName")) + QStringLiteral(".zip")));
}

// Walking a large selection must not hold up the window: the operation starts with one byte and
// gets its real total from the background step.
TEST_F(CompressionJobTest, TheByteTotalIsCountedInTheBackground)
{
    holdBackgroundSteps();
    tree.file(QStringLiteral("F/a"), QByteArray(300, 'x'));
    tree.file(QStringLiteral("F/b"), QByteArray(200, 'x'));
    select({QStringLiteral("F")});
    controller->compressItems();
    const auto active = tracker.activeOperations().value();
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active.first()->progress->totalUnitCount(), 1);
    EXPECT_EQ(active.first()->progress->unit(), Progress::Unit::Bytes);

    std::thread worker(heldSteps.first());
    worker.join();
    EXPECT_EQ(active.first()->progress->totalUnitCount(), 500);
    EXPECT_EQ(waitForResult().outcome, FileOperationOutcome::succeeded);
}
