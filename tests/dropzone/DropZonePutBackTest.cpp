#include "dropzone/DropZoneManager.h"
#include "fileops/ManagerFixture.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "support/ScratchVolume.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using FileEntry = DropZoneManager::FileEntry;
using Operation = DropZoneManager::FileOperation;
using Answer = ConflictPrompter::Answer;

// Holds the file operations' queue (made single-threaded) at a point of the test's choosing:
// everything queued after the gate waits until it opens.
class QueueGate
{
public:
    explicit QueueGate(QThreadPool &queue)
    {
        queue.start([this] {
            std::unique_lock lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
        });
    }
    ~QueueGate() { open(); }
    bool entered()
    {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

class PutBackTest : public ManagerFixture
{
protected:
    PutBackTest()
    {
        dropZone.setFileOperationManager(&manager);
        dropZone.ensureDropZoneFolder();
        NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &observerContext,
                                                 [this](const Notification &) { ++directoryChanges; });
    }

    QString zone(const QString &name) const { return tree.path("zone/" + name); }
    QUrl zoneURL(const QString &name) const { return QUrl::fromLocalFile(zone(name)); }

    // A staged file (or folder) that came from origin (a path in the tree; none: copied in).
    void stage(const QString &name, const std::optional<QString> &origin, bool folder = false,
               const QByteArray &contents = "staged")
    {
        if (folder)
            tree.file("zone/" + name + "/inside.txt", contents);
        else
            tree.file("zone/" + name, contents);
        dropZone.modifyMetadata([&](DropZoneManager::Metadata &metadata) {
            metadata.files.insert(name, FileEntry{origin, QDateTime::currentDateTimeUtc().addDays(-3),
                                                  origin ? Operation::Move : Operation::Copy});
        });
        ASSERT_TRUE(dropZone.saveMetadata());
    }

    struct Run
    {
        bool finished = false;
        bool allSucceeded = false;
    };
    Run putBack(const QStringList &names)
    {
        Run run;
        QList<QUrl> urls;
        for (const QString &name : names)
            urls << zoneURL(name);
        dropZone.putBackFiles(urls, [&run](bool ok) {
            run.finished = true;
            run.allSucceeded = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return run.finished; }));
        return run;
    }

    QList<FailedFileInfo> failuresOf(const FileOperationResult &result)
    {
        QList<FailedFileInfo> rows;
        for (const FailedFileInfo &row : tracker().failedFiles().value())
            if (row.operationID == result.id)
                rows << row;
        return rows;
    }
    bool hasEntry(const QString &name)
    {
        DropZoneManager reader(tree.path("zone"));
        reader.loadMetadata();
        return reader.metadata().files.contains(name) && dropZone.metadata().files.contains(name);
    }

    DropZoneManager dropZone{tree.path("zone")};
    int directoryChanges = 0;
};

TEST_F(PutBackTest, ItemsWithAnOriginGoBackOneRunOneSoundOneNotice)
{
    tree.folder("from");
    stage("a.txt", tree.path("from/a.txt"));
    stage("b.txt", tree.path("from/b.txt"));
    stage("copied.txt", std::nullopt);

    const Run run = putBack({"a.txt", "copied.txt", "b.txt"});
    EXPECT_TRUE(run.allSucceeded);
    EXPECT_TRUE(tree.exists("from/a.txt") && tree.exists("from/b.txt"));
    // Within one volume an item is moved back, never copied: the drop zone no longer holds it.
    EXPECT_FALSE(tree.exists("zone/a.txt") || tree.exists("zone/b.txt"));
    EXPECT_TRUE(tree.exists("zone/copied.txt"));
    EXPECT_FALSE(hasEntry("a.txt") || hasEntry("b.txt"));
    EXPECT_TRUE(hasEntry("copied.txt"));
    const FileOperationResult result = lastResult();
    EXPECT_EQ(result.operationType, L10n::text("dropzone.undo.putBack"));
    EXPECT_EQ(result.sourceURLs.urls(), (QList<QUrl>{zoneURL("a.txt"), zoneURL("b.txt")}));
    EXPECT_EQ(result.outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(sounds, QStringList{"Volume Mount"});
    EXPECT_EQ(directoryChanges, 1);
    EXPECT_TRUE(prompter->asked.isEmpty());
}

TEST_F(PutBackTest, NothingWithAnOriginCompletesAtOnceWithoutARun)
{
    stage("copied.txt", std::nullopt);
    const qsizetype resultsBefore = tracker().results().value().size();
    bool called = false;
    bool succeeded = true;
    dropZone.putBackFiles({zoneURL("copied.txt"), zoneURL("unknown.txt")}, [&](bool ok) {
        called = true;
        succeeded = ok;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(tracker().results().value().size(), resultsBefore);
    EXPECT_EQ(directoryChanges, 0);
}

TEST_F(PutBackTest, AnItemInsideAStagedFolderHasNoEntryEvenUnderAStagedItemsName)
{
    tree.folder("from");
    stage("Alpha", tree.path("from/Alpha"), true);
    struct Case
    {
        const char *staged;
        bool folder;
        const char *nested; // inside the staged folder Alpha, under the staged item's name
    };
    for (const Case &c : {Case{"a.txt", false, "Alpha/a.txt"}, Case{"Docs", true, "Alpha/Docs"}}) {
        SCOPED_TRACE(c.nested);
        const QString staged = QString::fromLatin1(c.staged);
        stage(staged, tree.path("from/" + staged), c.folder);
        const QString nested = QString::fromLatin1(c.nested);
        if (c.folder)
            tree.file("zone/" + nested + "/own.txt", "nested");
        else
            tree.file("zone/" + nested, "nested");
        const FileEntry before = *dropZone.entryForFileName(staged);

        EXPECT_FALSE(dropZone.entryForItem(QFile::encodeName(zone(nested))).has_value());
        EXPECT_EQ(dropZone.entryForItem(QFile::encodeName(zone(staged))), before);
        const qsizetype resultsBefore = tracker().results().value().size();
        const Run run = putBack({nested});
        EXPECT_FALSE(run.allSucceeded);
        EXPECT_EQ(tracker().results().value().size(), resultsBefore) << "no run for an item without an entry";
        EXPECT_TRUE(tree.exists("zone/" + nested));
        EXPECT_FALSE(tree.exists("from/" + staged));
        EXPECT_TRUE(hasEntry(staged));
        EXPECT_EQ(dropZone.entryForFileName(staged), before);

        // The staged item of that name still goes back on its own.
        EXPECT_TRUE(putBack({staged}).allSucceeded);
        EXPECT_TRUE(tree.exists("from/" + staged));
        EXPECT_FALSE(tree.exists("zone/" + staged));
        EXPECT_FALSE(hasEntry(staged));
        EXPECT_TRUE(tree.exists("zone/" + nested));
    }
    EXPECT_TRUE(hasEntry("Alpha"));
}

TEST_F(PutBackTest, AnItemWhoseFolderIsGoneStaysWithItsEntryAsAFailure)
{
    tree.folder("from");
    stage("lost.txt", tree.path("Gone/lost.txt"));
    stage("kept.txt", tree.path("from/kept.txt"));

    const Run run = putBack({"lost.txt", "kept.txt"});
    EXPECT_FALSE(run.allSucceeded);
    EXPECT_TRUE(tree.exists("zone/lost.txt"));
    EXPECT_TRUE(hasEntry("lost.txt"));
    EXPECT_TRUE(tree.exists("from/kept.txt"));
    const FileOperationResult result = lastResult();
    EXPECT_EQ(result.outcome, FileOperationOutcome::partiallyFailed);
    const QList<FailedFileInfo> rows = failuresOf(result);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].sourceURL, zoneURL("lost.txt"));
    EXPECT_EQ(rows[0].destinationURL, QUrl::fromLocalFile(tree.path("Gone/lost.txt")));
    EXPECT_EQ(rows[0].errorMessage, FileError::noSuchFile(tree.path("Gone")).localizedDescription());
    EXPECT_FALSE(rows[0].canRetry);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(PutBackTest, ATakenNameIsResolvedAsAnswered)
{
    struct Case
    {
        const char *label;
        ConflictResolution answer;
        QStringList alsoTaken;       // beside the taken name
        QString expectedPlace;       // where the staged contents end up
        bool stays;                  // the item and its entry stay in the drop zone
    };
    const Case cases[] = {
        {"keep both", ConflictResolution::keepBoth, {}, "from/Report 1.txt", false},
        {"keep both, next number", ConflictResolution::keepBoth, {"from/Report 1.txt"}, "from/Report 2.txt", false},
        {"replace", ConflictResolution::replace, {}, "from/Report.txt", false},
        {"cancel", ConflictResolution::cancel, {}, "zone/Report.txt", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(tree.path("from")).removeRecursively();
        QDir(Trash::homeFilesFolder()).removeRecursively();
        tree.file("from/Report.txt", "already there");
        for (const QString &other : c.alsoTaken)
            tree.file(other, "other");
        stage("Report.txt", tree.path("from/Report.txt"), false, "staged");
        prompter->answers = {Answer{c.answer, false}};
        prompter->asked.clear();

        const Run run = putBack({"Report.txt"});
        EXPECT_EQ(run.allSucceeded, !c.stays);
        EXPECT_EQ(tree.read(c.expectedPlace), "staged");
        EXPECT_EQ(hasEntry("Report.txt"), c.stays);
        ASSERT_EQ(prompter->asked.size(), 1);
        EXPECT_FALSE(prompter->asked[0].first.isDirectory);
        EXPECT_EQ(prompter->asked[0].second, 0) << "a run of one item offers no apply-to-all";
        if (c.answer == ConflictResolution::replace) {
            // The item it replaced went to the Trash, not into nothing.
            QFile old(Trash::homeFilesFolder() + "/Report.txt");
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "already there");
        } else if (!c.stays) {
            EXPECT_EQ(tree.read("from/Report.txt"), "already there");
        }
        if (c.answer == ConflictResolution::cancel) {
            EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
        }
    }
}

TEST_F(PutBackTest, ApplyToAllAnswersTheRestOfTheRunAndEveryQuestionHasTheFileForm)
{
    tree.folder("from");
    for (const QString &name : QStringList{"1.txt", "2", "3.txt", "4.txt"})
        stage(name, tree.path("from/" + name), name == QStringLiteral("2"));
    for (const QString &taken : QStringList{"from/1.txt", "from/2", "from/3.txt"})
        tree.file(taken, "there");
    prompter->answers = {Answer{ConflictResolution::cancel, true}};

    const Run run = putBack({"1.txt", "2", "3.txt", "4.txt"});
    EXPECT_FALSE(run.allSucceeded);
    ASSERT_EQ(prompter->asked.size(), 1);
    EXPECT_EQ(prompter->asked[0].second, 3);
    for (const QString &name : QStringList{"1.txt", "2", "3.txt"})
        EXPECT_TRUE(tree.exists("zone/" + name) && hasEntry(name)) << name.toStdString();
    EXPECT_EQ(tree.read("from/4.txt"), "staged");
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
    EXPECT_TRUE(sounds.isEmpty());

    // A folder's name taken: still the question for a file (no merge), with the same count.
    prompter->answers = {Answer{ConflictResolution::keepBoth, false}, Answer{ConflictResolution::keepBoth, false}};
    prompter->asked.clear();
    putBack({"1.txt", "2", "3.txt"});
    ASSERT_EQ(prompter->asked.size(), 3);
    EXPECT_FALSE(prompter->asked[1].first.isDirectory);
    for (const auto &question : prompter->asked)
        EXPECT_EQ(question.second, 2);
    EXPECT_EQ(tree.read("from/2 1/inside.txt"), "staged");
}

TEST_F(PutBackTest, ADestinationThatIsOrHoldsTheItemFailsWithoutAQuestion)
{
    struct Case
    {
        const char *label;
        QString name;
        bool folder;
        QString origin;
    };
    const Case cases[] = {
        {"the item itself", "self.txt", false, "zone/self.txt"},
        {"the drop zone", "zone", false, "zone"},
        {"above the drop zone", "above", false, "."},
        {"inside the staged folder", "F", true, "zone/F/sub/F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        stage(c.name, QDir::cleanPath(tree.path(c.origin)), c.folder);
        prompter->answers = {Answer{ConflictResolution::replace, false}};
        prompter->asked.clear();
        const Run run = putBack({c.name});
        EXPECT_FALSE(run.allSucceeded);
        EXPECT_TRUE(prompter->asked.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(zone(c.name)));
        EXPECT_TRUE(hasEntry(c.name));
        EXPECT_TRUE(QFileInfo(tree.path("zone")).isDir());
        const QList<FailedFileInfo> rows = failuresOf(lastResult());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].errorMessage, FileError::intoItself(zone(c.name)).localizedDescription());
    }
}

TEST_F(PutBackTest, ANameTakenAfterTheCheckIsNeverReplaced)
{
    tree.folder("from");
    stage("late.txt", tree.path("from/late.txt"));
    manager.operationQueue().setMaxThreadCount(1);
    auto first = std::make_unique<QueueGate>(manager.operationQueue());
    ASSERT_TRUE(waitUntil([&] { return first->entered(); }));
    Run run;
    dropZone.putBackFiles({zoneURL("late.txt")}, [&](bool ok) {
        run.finished = true;
        run.allSucceeded = ok;
    });
    // The check is queued behind the first gate, the move will be behind the second.
    QueueGate second(manager.operationQueue());
    first->open();
    ASSERT_TRUE(waitUntil([&] { return second.entered(); }));
    drainEvents();
    tree.file("from/late.txt", "arrived meanwhile");
    second.open();
    ASSERT_TRUE(waitUntil([&] { return run.finished; }));
    EXPECT_FALSE(run.allSucceeded);
    EXPECT_EQ(tree.read("from/late.txt"), "arrived meanwhile");
    EXPECT_EQ(tree.read("zone/late.txt"), "staged");
    EXPECT_TRUE(hasEntry("late.txt"));
    EXPECT_EQ(failuresOf(lastResult()).size(), 1);
}

TEST_F(PutBackTest, CancellingStopsTheRunBeforeTheNextItem)
{
    tree.folder("from");
    stage("a.txt", tree.path("from/a.txt"));
    stage("b.txt", tree.path("from/b.txt"));
    tree.file("from/a.txt", "there");
    // The user cancels the operation while the question is open, then answers it.
    struct CancellingPrompter : ConflictPrompter
    {
        Answer promptConflictResolution(const ConflictInfo &, int) override
        {
            for (const FileOperationInfoPtr &info : FileOperationProgressTracker::shared().activeOperations().value())
                FileOperationProgressTracker::shared().cancelOperation(info->id);
            return {ConflictResolution::keepBoth, false};
        }
    };
    manager.setConflictPrompter(std::make_shared<CancellingPrompter>());

    const Run run = putBack({"a.txt", "b.txt"});
    EXPECT_FALSE(run.allSucceeded);
    EXPECT_TRUE(tree.exists("zone/a.txt") && tree.exists("zone/b.txt"));
    EXPECT_TRUE(hasEntry("a.txt") && hasEntry("b.txt"));
    EXPECT_FALSE(tree.exists("from/a 1.txt"));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
}

TEST_F(PutBackTest, AnItemGoesBackToAnotherVolumeAndStaysWhenItDoesNotFit)
{
    ScratchVolume volume(1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    QDir().mkpath(volume.path("from"));
    stage("small.txt", volume.path("from/small.txt"));
    stage("big.bin", volume.path("from/big.bin"), false, QByteArray(3 * 1024 * 1024, 'x'));

    const Run run = putBack({"small.txt", "big.bin"});
    EXPECT_FALSE(run.allSucceeded);
    EXPECT_TRUE(QFileInfo::exists(volume.path("from/small.txt")));
    EXPECT_FALSE(tree.exists("zone/small.txt"));
    EXPECT_FALSE(hasEntry("small.txt"));
    EXPECT_EQ(QFileInfo(zone("big.bin")).size(), 3 * 1024 * 1024);
    EXPECT_TRUE(hasEntry("big.bin"));
    EXPECT_EQ(QDir(volume.path("from")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"small.txt"})
        << "no partial copy is left";
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::partiallyFailed);
}

TEST_F(PutBackTest, OneUndoReturnsTheRunWithNewEntriesAndLeavesNothingToRedo)
{
    tree.folder("from");
    stage("a.txt", tree.path("from/a.txt"));
    stage("Report.txt", tree.path("from/Report.txt"));
    tree.file("from/Report.txt", "there");
    prompter->answers = {Answer{ConflictResolution::keepBoth, false}};
    putBack({"a.txt", "Report.txt"});
    ASSERT_TRUE(tree.exists("from/Report 1.txt"));
    EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text("dropzone.undo.putBack"));
    const int changesBefore = directoryChanges;
    const int resultsBefore = recordedResults;

    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    manager.undoManager().undo();
    // Shown while it runs, then gone: a successful undo leaves no result row of its own.
    ASSERT_TRUE(waitUntil([&] { return tracker().activeOperations().value().isEmpty(); }));
    EXPECT_EQ(recordedResults, resultsBefore);
    EXPECT_EQ(tree.read("zone/Report.txt"), "staged");
    EXPECT_TRUE(tree.exists("zone/a.txt"));
    EXPECT_EQ(tree.read("from/Report.txt"), "there");
    for (const QString &name : QStringList{"a.txt", "Report.txt"}) {
        const std::optional<FileEntry> entry = dropZone.entryForFileName(name);
        ASSERT_TRUE(entry) << name.toStdString();
        EXPECT_EQ(entry->originalPath, tree.path("from/" + name));
        EXPECT_EQ(entry->operation, Operation::Move);
        EXPECT_GE(entry->addedDate, before);
        EXPECT_TRUE(hasEntry(name));
    }
    EXPECT_GT(directoryChanges, changesBefore);
    EXPECT_FALSE(manager.undoManager().canUndo());
    EXPECT_FALSE(manager.undoManager().canRedo());
}

// A run whose drop zone goes away part way leaves the tracker as stopped, not running forever.
TEST_F(PutBackTest, ARunThatLosesItsDropZoneEndsAsStopped)
{
    tree.folder("from");
    auto lost = std::make_unique<DropZoneManager>(tree.path("lost"));
    lost->setFileOperationManager(&manager);
    lost->ensureDropZoneFolder();
    tree.file("lost/a.txt", "staged");
    lost->modifyMetadata([&](DropZoneManager::Metadata &metadata) {
        metadata.files.insert("a.txt", FileEntry{tree.path("from/a.txt"), QDateTime::currentDateTimeUtc(), Operation::Move});
    });
    ASSERT_TRUE(lost->saveMetadata());
    const int resultsBefore = recordedResults;
    lost->putBackFiles({QUrl::fromLocalFile(tree.path("lost/a.txt"))}, [](bool) {});
    ASSERT_EQ(tracker().activeOperations().value().size(), 1);
    lost.reset(); // before the run's first check comes back

    ASSERT_TRUE(waitUntil([&] { return tracker().activeOperations().value().isEmpty(); }));
    EXPECT_EQ(recordedResults, resultsBefore + 1);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
}

TEST_F(PutBackTest, AnUndoNeverReplacesWhatTookTheNameInTheDropZone)
{
    tree.folder("from");
    stage("a.txt", tree.path("from/a.txt"));
    putBack({"a.txt"});
    tree.file("zone/a.txt", "newcomer");

    testing::internal::CaptureStderr();
    undoAndSettle();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[DropZoneManager] Put Back Undo失敗: "), std::string::npos);
    EXPECT_EQ(tree.read("zone/a.txt"), "newcomer");
    EXPECT_EQ(tree.read("from/a.txt"), "staged");
    EXPECT_FALSE(dropZone.metadata().files.contains("a.txt"));
    const FileOperationResult result = lastResult();
    EXPECT_EQ(result.operationType, L10n::text("menu.undo"));
    EXPECT_EQ(result.outcome, FileOperationOutcome::failed);
    EXPECT_EQ(failuresOf(result).size(), 1);
    EXPECT_FALSE(manager.undoManager().canRedo());
}

} // namespace
