#include "ManagerFixture.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"
#include "support/SharedPoolGate.h"

#include <QDir>
#include <QSet>
#include <unistd.h>

using namespace FileTestUtil;

namespace {

using Answer = ConflictPrompter::Answer;

class CopyOperationTest : public ManagerFixture {};

TEST_F(CopyOperationTest, CopiesTracksAndUndoesIntoTheTrash)
{
    tree.file(QStringLiteral("src/a.txt"), "a");
    tree.file(QStringLiteral("src/b.txt"), "b");
    tree.folder(QStringLiteral("dst"));
    int directoryChanges = 0;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &context, [&](const Notification &) { ++directoryChanges; });

    const Completion done = copy({QStringLiteral("src/a.txt"), QStringLiteral("src/b.txt")}, QStringLiteral("dst"));
    EXPECT_TRUE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/a.txt"), QStringLiteral("dst/b.txt")}));
    EXPECT_TRUE(prompter->asked.isEmpty());
    EXPECT_EQ(lastResult().operationType, QStringLiteral("Copy"));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Volume Mount")});
    EXPECT_EQ(manager.undoManager().undoActionName(), QStringLiteral("Copy"));
    EXPECT_GE(directoryChanges, 1);

    undoAndSettle();
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/a.txt")));
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/b.txt")));
    const QStringList trashed = QDir(Trash::homeTrashFolder() + QStringLiteral("/files")).entryList(QDir::Files);
    EXPECT_EQ(trashed, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")})) << "undo keeps the copies recoverable";
    EXPECT_EQ(manager.undoManager().redoActionName(), QStringLiteral("Copy"));
}

// Copying or moving thousands of small items tells the views about the items in flight in
// batches, not twice per item: each notice has every view look at its rows again.
TEST_F(CopyOperationTest, CopyingAndMovingManyItemsTellTheViewsInBatches)
{
    constexpr int count = 1000;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("item-%1").arg(i);
        tree.file(QStringLiteral("src/") + names.last(), "x");
    }
    tree.folder(QStringLiteral("copies"));
    tree.folder(QStringLiteral("moved"));
    const auto inFolder = [&](const QString &folder) {
        QStringList paths;
        for (const QString &name : names)
            paths << folder + QLatin1Char('/') + name;
        return paths;
    };
    int notices = 0;
    QObject counter;
    NotificationCenter::shared().addObserver(AppNotification::transferStateChanged, &counter,
                                             [&](const Notification &) { ++notices; });

    const Completion copied = copy(inFolder(QStringLiteral("src")), QStringLiteral("copies"));
    EXPECT_TRUE(copied.success);
    EXPECT_EQ(copied.urls, urls(inFolder(QStringLiteral("copies"))));
    EXPECT_LT(notices, count / 10);

    notices = 0;
    const Completion moved = move(inFolder(QStringLiteral("copies")), QStringLiteral("moved"));
    EXPECT_TRUE(moved.success);
    EXPECT_EQ(moved.urls, urls(inFolder(QStringLiteral("moved"))));
    EXPECT_LT(notices, count / 10);
    EXPECT_TRUE(QDir(tree.path(QStringLiteral("copies"))).isEmpty());
    EXPECT_TRUE(tracker().activeDestinations()->destinations().empty());
}

// A run where thousands of items fail, as a paste onto a full disk, hands its failure rows to the
// window in batches, as often as time allows and never a turn per row: each turn changes the
// failure list and everything shown of it. Here the main thread is held while the worker runs, so
// all of the run's rows wait for it: however many, they come in a delivery or two.
TEST_F(CopyOperationTest, ThousandsOfFailuresReachTheWindowInBatches)
{
    constexpr int count = 2000;
    ASSERT_TRUE(Trash::ensureHomeTrash());
    QList<QUrl> missing;
    QList<QUrl> missingInTrash;
    for (int i = 0; i < count; ++i) {
        missing << url(QStringLiteral("gone/item-%1").arg(i));
        missingInTrash << QUrl::fromLocalFile(Trash::homeFilesFolder() + QStringLiteral("/item-%1").arg(i));
    }
    tree.folder(QStringLiteral("dst"));
    using Done = std::function<void()>;
    struct Row
    {
        const char *label;
        std::function<void(const Done &)> start;
    };
    const Row rows[] = {
        {"copy", [&](const Done &done) { manager.copyItems(missing, url(QStringLiteral("dst")), [done](bool, const QList<QUrl> &) { done(); }); }},
        {"move to the Trash", [&](const Done &done) { manager.moveItemsToTrash(missing, [done](bool) { done(); }); }},
        {"delete for good", [&](const Done &done) { manager.deleteItemsPermanently(missingInTrash, [done](bool) { done(); }); }},
        {"make aliases", [&](const Done &done) {
             manager.makeAliasesInFolder(missing, url(QStringLiteral("no folder")), [done](bool, const QList<QUrl> &) { done(); });
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        int deliveries = 0;
        QObject counter;
        tracker().failedFiles().subscribe(&counter, [&](const QList<FailedFileInfo> &) { ++deliveries; });
        deliveries = 0;
        const qsizetype before = tracker().failedFiles().value().size();
        bool finished = false;

        row.start([&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished || !tracker().activeOperations().value().isEmpty(); }));
        manager.operationQueue().waitForDone();
        ASSERT_TRUE(waitUntil([&] { return finished; }));

        EXPECT_EQ(tracker().failedFiles().value().size(), before + count);
        EXPECT_LE(deliveries, 3);
        EXPECT_EQ(lastResult().failedCount, count);
    }
}

TEST_F(CopyOperationTest, ApplyToAllAnswersTheRemainingConflicts)
{
    for (const char *name : {"one", "two", "three", "four"})
        tree.file(QStringLiteral("src/%1.txt").arg(QLatin1String(name)), name);
    for (const char *name : {"one", "two", "three"})
        tree.file(QStringLiteral("dst/%1.txt").arg(QLatin1String(name)), "old");
    prompter->answers = {Answer{ConflictResolution::keepBoth, true}};
    const Completion done = copy({QStringLiteral("src/one.txt"), QStringLiteral("src/two.txt"), QStringLiteral("src/four.txt"),
                                  QStringLiteral("src/three.txt")},
                                 QStringLiteral("dst"));
    ASSERT_EQ(prompter->asked.size(), 1);
    EXPECT_EQ(prompter->asked[0].second, 2);
    EXPECT_TRUE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/four.txt"), QStringLiteral("dst/one 1.txt"), QStringLiteral("dst/two 1.txt"),
                               QStringLiteral("dst/three 1.txt")}));
    EXPECT_EQ(tree.read(QStringLiteral("dst/one.txt")), "old");
}

// A folder copied into the folder that holds it, both kept: while its copy is written, the
// copy is what shows in flight, under the name it gets, never the user's own folder. (Its
// thousands of entries, links to one file made in a moment, take the copy long enough for the
// views to be told of it.)
TEST_F(CopyOperationTest, AnItemKeptBesideItsNamesakeIsInFlightUnderItsNewName)
{
    tree.file(QStringLiteral("dir/photos/0.jpg"), "picture");
    const QByteArray first = QFile::encodeName(tree.path(QStringLiteral("dir/photos/0.jpg")));
    for (int i = 1; i < 10000; ++i)
        ASSERT_EQ(::link(first.constData(), QFile::encodeName(tree.path(QStringLiteral("dir/photos/%1.jpg").arg(i))).constData()), 0);
    QSet<QByteArray> inFlight;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::transferStateChanged, &context, [&](const Notification &) {
        for (const auto &[path, meta] : tracker().activeDestinations()->destinations())
            inFlight.insert(path);
    });
    prompter->answers = {Answer{ConflictResolution::keepBoth, false}};
    const Completion done = copy({QStringLiteral("dir/photos")}, QStringLiteral("dir"));
    ASSERT_TRUE(done.success);
    ASSERT_EQ(done.urls, urls({QStringLiteral("dir/photos 1")}));
    EXPECT_FALSE(inFlight.contains(QFile::encodeName(tree.path(QStringLiteral("dir/photos")))));
    EXPECT_TRUE(inFlight.contains(QFile::encodeName(tree.path(QStringLiteral("dir/photos 1")))));
    EXPECT_TRUE(tracker().activeDestinations()->destinations().empty());
}

TEST_F(CopyOperationTest, CancelAtAQuestionCopiesNothing)
{
    for (const char *name : {"a", "b", "c", "free"})
        tree.file(QStringLiteral("src/%1").arg(QLatin1String(name)), "new");
    for (const char *name : {"a", "b", "c"})
        tree.file(QStringLiteral("dst/%1").arg(QLatin1String(name)), "old");
    prompter->answers = {Answer{ConflictResolution::replace, false}, Answer{ConflictResolution::cancel, true}};
    const Completion done = copy({QStringLiteral("src/a"), QStringLiteral("src/b"), QStringLiteral("src/c"), QStringLiteral("src/free")},
                                 QStringLiteral("dst"));
    EXPECT_FALSE(done.success);
    EXPECT_TRUE(done.urls.isEmpty());
    EXPECT_EQ(prompter->asked.size(), 2);
    EXPECT_EQ(prompter->asked[1].second, 1);
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/free")));
    EXPECT_EQ(tree.read(QStringLiteral("dst/a")), "old");
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
}

// Answers Merge, and the quit begins as it does: the merge's own question then comes from its
// worker while the main queue is no longer run, as after the quit's wait.
class MergeThenQuitPrompter final : public ConflictPrompter
{
public:
    explicit MergeThenQuitPrompter(FileOperationManager &manager) : m_manager(manager) {}
    int asked = 0;

    Answer promptConflictResolution(const ConflictInfo &, int) override
    {
        ++asked;
        m_manager.setQuestionsAnsweredCancel(true);
        return {ConflictResolution::merge, false};
    }

private:
    FileOperationManager &m_manager;
};

TEST_F(CopyOperationTest, AMergeAsksNothingFromItsWorkerOnceTheQuitHasBegun)
{
    tree.file(QStringLiteral("src/d/clash/inside.txt"), "a folder in the source");
    tree.file(QStringLiteral("dst/d/clash"), "a file in the destination");
    auto quitting = std::make_shared<MergeThenQuitPrompter>(manager);
    manager.setConflictPrompter(quitting);
    Completion done;
    manager.copyItems(urls({QStringLiteral("src/d")}), url(QStringLiteral("dst")), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return quitting->asked == 1; }));
    // The worker ends without the main queue: it did not wait there for an answer.
    EXPECT_TRUE(manager.operationQueue().waitForDone(30000));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(quitting->asked, 1);
    EXPECT_EQ(tree.read(QStringLiteral("dst/d/clash")), "a file in the destination");
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/d/clash 1")));
}

// A copy still looking for its names in the destination as the quit begins is neither queued
// nor tracked, so the quit cancels nothing of it: once its names are found it must not start.
TEST_F(CopyOperationTest, ACopyStillLookingForItsNamesAtTheQuitNeverStarts)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.folder(QStringLiteral("dst"));
    Completion done;
    {
        SharedPoolGate gate;
        manager.copyItems(urls({QStringLiteral("src/a")}), url(QStringLiteral("dst")), recorder(done));
        ASSERT_EQ(manager.transfersBeingChecked(), 1);
        manager.setQuestionsAnsweredCancel(true);
    }
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_FALSE(done.success);
    EXPECT_TRUE(manager.operationQueue().waitForDone(30000));
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/a")));
}

TEST_F(CopyOperationTest, CopyIntoItsOwnFolderNeverLosesTheSource)
{
    tree.file(QStringLiteral("dir/report.pdf"), "r");
    tree.file(QStringLiteral("dir/folder/inside"), "i");
    prompter->answers = {Answer{ConflictResolution::replace, false}, Answer{ConflictResolution::merge, false}};
    Completion done = copy({QStringLiteral("dir/report.pdf"), QStringLiteral("dir/folder")}, QStringLiteral("dir"));
    ASSERT_EQ(prompter->asked.size(), 2);
    EXPECT_EQ(prompter->asked[0].first.destinationURL, url(QStringLiteral("dir/report.pdf")));
    EXPECT_TRUE(prompter->asked[1].first.isDirectory);
    EXPECT_EQ(tree.read(QStringLiteral("dir/report.pdf")), "r");
    EXPECT_EQ(tree.read(QStringLiteral("dir/folder/inside")), "i");
    EXPECT_EQ(QDir(tree.path(QStringLiteral("dir"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);

    prompter->answers = {Answer{ConflictResolution::keepBoth, false}};
    done = copy({QStringLiteral("dir/report.pdf")}, QStringLiteral("dir"));
    EXPECT_EQ(done.urls, urls({QStringLiteral("dir/report 1.pdf")}));
}

TEST_F(CopyOperationTest, AFolderIntoItsOwnSubfolderIsAFailureRow)
{
    tree.file(QStringLiteral("photos/2020/a.jpg"), "a");
    const Completion done = copy({QStringLiteral("photos")}, QStringLiteral("photos/2020"));
    EXPECT_FALSE(done.success);
    EXPECT_FALSE(tree.exists(QStringLiteral("photos/2020/photos")));
    const QList<FailedFileInfo> failures = tracker().failedFiles().value();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].canRetry);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    EXPECT_FALSE(manager.undoManager().canUndo());
}

TEST_F(CopyOperationTest, OneUnreadableItemFailsAndTheOthersAreCopied)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.file(QStringLiteral("src/c"), "c");
    tree.folder(QStringLiteral("dst"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("src/pipe"))).constData(), 0644), 0);
    const Completion done = copy({QStringLiteral("src/a"), QStringLiteral("src/pipe"), QStringLiteral("src/c")}, QStringLiteral("dst"));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/a"), QStringLiteral("dst/c")}));
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/pipe")));
    ASSERT_EQ(tracker().failedFiles().value().size(), 1);
    EXPECT_EQ(tracker().failedFiles().value()[0].sourceURL, url(QStringLiteral("src/pipe")));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::partiallyFailed);
    EXPECT_FALSE(manager.undoManager().canUndo()) << "a partly failed plain copy registers no undo";
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(CopyOperationTest, ASpecialFileInsideAFolderFailsAloneAndTheRestIsCopied)
{
    tree.file(QStringLiteral("src/folder/a"), "a");
    tree.file(QStringLiteral("src/folder/sub/b"), "b");
    tree.folder(QStringLiteral("dst"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("src/folder/sub/pipe"))).constData(), 0644), 0);
    const Completion done = copy({QStringLiteral("src/folder")}, QStringLiteral("dst"));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/folder")}));
    EXPECT_EQ(tree.read(QStringLiteral("dst/folder/a")), "a");
    EXPECT_EQ(tree.read(QStringLiteral("dst/folder/sub/b")), "b");
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/folder/sub/pipe")));
    ASSERT_EQ(tracker().failedFiles().value().size(), 1);
    EXPECT_EQ(tracker().failedFiles().value()[0].sourceURL, url(QStringLiteral("src/folder/sub/pipe")));
    EXPECT_EQ(tracker().failedFiles().value()[0].destinationURL, url(QStringLiteral("dst/folder/sub/pipe")));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::partiallyFailed);
}

TEST_F(CopyOperationTest, ANameTakenAfterTheConflictCheckIsNeverOverwritten)
{
    tree.file(QStringLiteral("src/late.txt"), "mine");
    tree.folder(QStringLiteral("dst"));
    manager.setConflictsChecked([&] { tree.file(QStringLiteral("dst/late.txt"), "someone else's"); });
    Completion done;
    manager.copyItems(urls({QStringLiteral("src/late.txt")}), url(QStringLiteral("dst")), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(tree.read(QStringLiteral("dst/late.txt")), "someone else's");
    EXPECT_EQ(tracker().failedFiles().value().size(), 1);
}

TEST_F(CopyOperationTest, ReplaceWhoseTransferFailsKeepsTheOldItem)
{
    ScratchVolume volume(2 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    writePattern(tree.path(QStringLiteral("big.bin")), 4 * 1024 * 1024);
    QFile old(volume.path() + QStringLiteral("/big.bin"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("precious");
    old.close();
    prompter->answers = {Answer{ConflictResolution::replace, false}};
    Completion done;
    manager.copyItems({url(QStringLiteral("big.bin"))}, QUrl::fromLocalFile(volume.path()), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(readFile(volume.path() + QStringLiteral("/big.bin")), "precious");
    EXPECT_EQ(QDir(volume.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
    EXPECT_EQ(tracker().failedFiles().value().size(), 1);
}

TEST_F(CopyOperationTest, CancelInTheMiddleOfALargeFileLeavesNoPartialItem)
{
    writePattern(tree.path(QStringLiteral("large.bin")), 128 * 1024 * 1024);
    tree.file(QStringLiteral("later.txt"), "l");
    tree.folder(QStringLiteral("dst"));
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::fileOperationStarted, &context, [&](const Notification &) {
        for (const FileOperationInfoPtr &info : tracker().activeOperations().value())
            info->progress->cancel();
    });
    const Completion done = copy({QStringLiteral("large.bin"), QStringLiteral("later.txt")}, QStringLiteral("dst"));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/large.bin"))) << "partial copy left";
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/later.txt")));
}

TEST_F(CopyOperationTest, TwentyLevelsOfUndo)
{
    tree.folder(QStringLiteral("dst"));
    for (int i = 0; i < 22; ++i) {
        tree.file(QStringLiteral("src/%1").arg(i), "x");
        copy({QStringLiteral("src/%1").arg(i)}, QStringLiteral("dst"));
    }
    int undone = 0;
    while (manager.undoManager().canUndo()) {
        undoAndSettle();
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    EXPECT_TRUE(tree.exists(QStringLiteral("dst/0")));
    EXPECT_TRUE(tree.exists(QStringLiteral("dst/1")));
    EXPECT_FALSE(tree.exists(QStringLiteral("dst/2")));
}

} // namespace
