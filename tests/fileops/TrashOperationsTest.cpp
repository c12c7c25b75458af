#include "ManagerFixture.h"

#include "FileTestUtil.h"
#include "fileops/FileError.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "platform/UndoStash.h"
#include "support/DeclaredVolumeTop.h"
#include "support/OutsideTool.h"
#include "support/ScratchVolume.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileTestUtil;

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The files folder of a volume's Trash at the top of the test's tree, relative to the tree, for
// a tree declared a volume's top (DeclaredVolumeTop): a permanent delete removes only what lies
// in a Trash.
QString volumeTrashFiles()
{
    return QStringLiteral(".Trash-%1/files/").arg(::getuid());
}

} // namespace

class TrashOperationsTest : public ManagerFixture
{
protected:
    TrashOperationsTest()
    {
        NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &observerContext,
                                                 [this](const Notification &) { ++directoryChanges; });
    }

    bool trash(const QList<QUrl> &items)
    {
        bool called = false;
        bool success = false;
        manager.moveItemsToTrash(items, [&](bool ok) {
            called = true;
            success = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return success;
    }

    bool deleteForGood(const QList<QUrl> &items)
    {
        bool called = false;
        bool success = false;
        manager.deleteItemsPermanently(items, [&](bool ok) {
            called = true;
            success = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return success;
    }

    QList<FailedFileInfo> failures() { return tracker().failedFiles().value(); }

    int directoryChanges = 0;
};

// Putting back thousands of small items tells the views about the items in flight in batches,
// not twice per item: each notice has every view look at its rows again.
TEST_F(TrashOperationsTest, UndoOfAManyItemTrashTellsTheViewsInBatches)
{
    constexpr int count = 1000;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("Many/item-%1").arg(i);
        tree.file(names.last(), "x");
    }
    ASSERT_TRUE(trash(urls(names)));
    ASSERT_EQ(entriesOf(tree.path(QStringLiteral("Many"))), QStringList());

    int notices = 0;
    QObject counter;
    NotificationCenter::shared().addObserver(AppNotification::transferStateChanged, &counter,
                                             [&](const Notification &) { ++notices; });
    undoAndSettle();
    drainEvents();
    EXPECT_EQ(entriesOf(tree.path(QStringLiteral("Many"))).size(), count);
    EXPECT_TRUE(tracker().activeDestinations()->destinations().empty());
    EXPECT_LT(notices, count / 10);
}

TEST_F(TrashOperationsTest, TrashThenUndoAndRedoAlternateThreeTimes)
{
    tree.file(QStringLiteral("Docs/a.txt"), "a");
    tree.file(QStringLiteral("Docs/b.txt"), "b");

    EXPECT_TRUE(trash(urls({QStringLiteral("Docs/a.txt"), QStringLiteral("Docs/b.txt")})));
    EXPECT_EQ(entriesOf(tree.path(QStringLiteral("Docs"))), QStringList());
    EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("drag to trash")});
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("menu.moveToTrash")));
    EXPECT_EQ(directoryChanges, 0);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        undoAndSettle();
        EXPECT_EQ(readFile(tree.path(QStringLiteral("Docs/a.txt"))), "a");
        EXPECT_EQ(readFile(tree.path(QStringLiteral("Docs/b.txt"))), "b");
        EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")), QStringList());
        EXPECT_TRUE(manager.undoManager().canRedo());
        EXPECT_EQ(sounds.last(), QStringLiteral("Volume Mount"));

        redoAndSettle();
        EXPECT_FALSE(exists(tree.path(QStringLiteral("Docs/a.txt"))));
        EXPECT_EQ(entriesOf(Trash::homeFilesFolder()).size(), 2);
        EXPECT_EQ(sounds.last(), QStringLiteral("drag to trash"));
        EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("menu.moveToTrash")));
    }
    EXPECT_EQ(directoryChanges, 6);
    EXPECT_TRUE(failures().isEmpty());
}

TEST_F(TrashOperationsTest, PartlyFailedTrashStillOffersUndoForWhatMoved)
{
    tree.file(QStringLiteral("a.txt"), "a");
    tree.file(QStringLiteral("c.txt"), "c");

    EXPECT_FALSE(trash(urls({QStringLiteral("a.txt"), QStringLiteral("missing.txt"), QStringLiteral("c.txt")})));

    ASSERT_EQ(failures().size(), 1);
    EXPECT_EQ(failures()[0].sourceURL, url(QStringLiteral("missing.txt")));
    EXPECT_EQ(failures()[0].destinationURL, url(QStringLiteral("missing.txt")));
    EXPECT_FALSE(failures()[0].canRetry);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::partiallyFailed);
    ASSERT_TRUE(manager.undoManager().canUndo());

    undoAndSettle();
    EXPECT_EQ(readFile(tree.path(QStringLiteral("a.txt"))), "a");
    EXPECT_EQ(readFile(tree.path(QStringLiteral("c.txt"))), "c");
}

TEST_F(TrashOperationsTest, RestoreNeverReplacesWhatTookTheNameMeanwhile)
{
    tree.file(QStringLiteral("notes.txt"), "old");
    ASSERT_TRUE(trash(urls({QStringLiteral("notes.txt")})));
    tree.file(QStringLiteral("notes.txt"), "new");

    undoAndSettle();

    EXPECT_EQ(readFile(tree.path(QStringLiteral("notes.txt"))), "new");
    EXPECT_EQ(readFile(Trash::homeFilesFolder() + QStringLiteral("/notes.txt")), "old");
    EXPECT_TRUE(exists(Trash::homeTrashFolder() + QStringLiteral("/info/notes.txt.trashinfo")));
    ASSERT_EQ(failures().size(), 1);
    EXPECT_FALSE(failures()[0].canRetry);
    EXPECT_EQ(failures()[0].destinationURL, url(QStringLiteral("notes.txt")));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    EXPECT_FALSE(manager.undoManager().canRedo());
    EXPECT_EQ(directoryChanges, 1);
}

// The Trash is emptied and another file of the same name is trashed from another folder; then the
// undo of the move to the Trash, or the redo of an undone duplicate, finds that other file under
// the name it knows. It fails with a message and moves nothing: the other file stays in the Trash
// with its record.
TEST_F(TrashOperationsTest, UndoAndRedoBringBackOnlyTheItemTheyTrashed)
{
    const QString notInTrash = L10n::text(QStringLiteral("fileOp.error.notInTrashFormat"));
    struct Case
    {
        const char *name;
        std::function<QString()> putInTrash; // returns the name the item has in the Trash
        std::function<void()> bringBack;
    };
    const Case cases[] = {
        {"undo of move to the Trash",
         [&] {
             tree.file(QStringLiteral("Docs/notes.txt"), "mine");
             EXPECT_TRUE(trash(urls({QStringLiteral("Docs/notes.txt")})));
             return QStringLiteral("notes.txt");
         },
         [&] { undoAndSettle(); }},
        {"redo of an undone duplicate",
         [&] {
             tree.file(QStringLiteral("Docs/notes.txt"), "mine");
             bool duplicated = false;
             manager.duplicateItems(url(QStringLiteral("Docs/notes.txt")),
                                    [&](bool, const std::optional<QUrl> &) { duplicated = true; });
             EXPECT_TRUE(waitUntil([&] { return duplicated; }));
             EXPECT_EQ(entriesOf(tree.path(QStringLiteral("Docs"))).size(), 2);
             undoAndSettle();
             EXPECT_EQ(entriesOf(tree.path(QStringLiteral("Docs"))), QStringList{QStringLiteral("notes.txt")});
             return entriesOf(Trash::homeFilesFolder()).value(0);
         },
         [&] { redoAndSettle(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        forgetTrashStashAndProgress();
        const QStringList docsBefore = [&] {
            const QString name = c.putInTrash();
            EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList{name});
            // Empty Trash, then another program trashes a file of that name from elsewhere.
            EXPECT_TRUE(QDir(Trash::homeTrashFolder()).removeRecursively());
            tree.file(QStringLiteral("Other/") + name, "someone else's");
            EXPECT_TRUE(Trash::moveToTrash(QFile::encodeName(tree.path(QStringLiteral("Other/") + name))).trashedPath);
            EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList{name});
            return entriesOf(tree.path(QStringLiteral("Docs")));
        }();
        const int failuresBefore = int(failures().size());

        c.bringBack();

        EXPECT_EQ(entriesOf(tree.path(QStringLiteral("Docs"))), docsBefore) << "nothing moved into Docs";
        const QString name = entriesOf(Trash::homeFilesFolder()).value(0);
        ASSERT_FALSE(name.isEmpty()) << "the other file stays in the Trash";
        EXPECT_EQ(readFile(Trash::homeFilesFolder() + QStringLiteral("/") + name), "someone else's");
        EXPECT_EQ(QFile::decodeName(Trash::originalPathFor(QFile::encodeName(Trash::homeFilesFolder() + QStringLiteral("/") + name))),
                  tree.path(QStringLiteral("Other/") + name))
            << "with its record";
        ASSERT_EQ(failures().size(), failuresBefore + 1);
        EXPECT_EQ(failures().last().errorMessage, L10n::substitute(notInTrash, {name}));
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
        EXPECT_FALSE(manager.undoManager().canUndo());
        EXPECT_FALSE(manager.undoManager().canRedo());
        QDir(tree.path(QStringLiteral("Docs"))).removeRecursively();
        QDir(tree.path(QStringLiteral("Other"))).removeRecursively();
    }
}

TEST_F(TrashOperationsTest, EmptyListCompletesAtOnceWithoutUndo)
{
    EXPECT_TRUE(trash({}));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::unknown);
    EXPECT_FALSE(manager.undoManager().canUndo());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(TrashOperationsTest, ItemsOnASecondVolumeUseThatVolumesTrash)
{
    ScratchVolume volume;
    REQUIRE_SCRATCH_VOLUME(volume);
    QDir().mkpath(volume.path(QStringLiteral("Music")));
    writePattern(volume.path(QStringLiteral("Music/song.mp3")), 4096);
    const QUrl item = QUrl::fromLocalFile(volume.path(QStringLiteral("Music/song.mp3")));

    ASSERT_TRUE(trash({item}));

    const QString volumeTrash = volume.path(QStringLiteral(".Trash-") + QString::number(::getuid()));
    EXPECT_EQ(entriesOf(volumeTrash + QStringLiteral("/files")), QStringList{QStringLiteral("song.mp3")});
    EXPECT_FALSE(exists(Trash::homeFilesFolder()));
    undoAndSettle();
    EXPECT_TRUE(exists(item.toLocalFile()));
    EXPECT_EQ(entriesOf(volumeTrash + QStringLiteral("/info")), QStringList());
}

TEST_F(TrashOperationsTest, VolumesWithoutAUsableTrashUseTheUndoStashAndComeBackFromIt)
{
    ScratchVolume volume;
    REQUIRE_SCRATCH_VOLUME(volume);
    struct Case
    {
        const char *name;
        bool blockTrash;            // something that is no folder sits where the trash would go
        std::optional<bool> local;  // what the mount table says
    };
    const Case cases[] = {{"no trash can be made", true, true}, {"network volume", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString blocker = volume.path(QStringLiteral(".Trash-") + QString::number(::getuid()));
        QDir(blocker).removeRecursively();
        QFile::remove(blocker);
        if (c.blockTrash)
            writePattern(blocker, 1);
        const std::optional<bool> local = c.local;
        manager.setVolumeLocality([local](const QByteArray &) { return local; });
        writePattern(volume.path(QStringLiteral("report.pdf")), 3000);
        const QByteArray data = readFile(volume.path(QStringLiteral("report.pdf")));
        const QUrl item = QUrl::fromLocalFile(volume.path(QStringLiteral("report.pdf")));

        ASSERT_TRUE(trash({item}));
        EXPECT_FALSE(exists(item.toLocalFile()));
        const QStringList stashFolders = entriesOf(UndoStash::directory());
        ASSERT_EQ(stashFolders.size(), 1);
        const QString stashed = UndoStash::directory() + QLatin1Char('/') + stashFolders[0] + QStringLiteral("/report.pdf");
        EXPECT_EQ(readFile(stashed), data);

        undoAndSettle(); // back across volumes
        EXPECT_EQ(readFile(item.toLocalFile()), data);
        EXPECT_FALSE(exists(stashed));
        redoAndSettle(); // to the very same place in the stash
        EXPECT_EQ(readFile(stashed), data);
        undoAndSettle();
        EXPECT_EQ(readFile(item.toLocalFile()), data);
        QDir(UndoStash::directory()).removeRecursively();
        QFile::remove(item.toLocalFile());
    }
}

namespace {

// Holds a copy across volumes once the data of one file has arrived, until the test opens it:
// whatever the test does meanwhile happens while that item is in flight, however fast the disk.
class CopyGate
{
public:
    explicit CopyGate(QByteArray fileName) : m_state(std::make_shared<State>()) { m_state->fileName = std::move(fileName); }
    ~CopyGate() { open(); }

    DataCopier::DataArrived hook() const
    {
        return [state = m_state](const QByteArray &source) {
            if (!source.endsWith("/" + state->fileName))
                return;
            std::unique_lock lock(state->mutex);
            state->arrived = true;
            state->changed.wait(lock, [&] { return state->opened; });
        };
    }
    bool arrived() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->arrived;
    }
    void open()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->opened = true;
        m_state->changed.notify_all();
    }
    bool opened() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->opened;
    }

private:
    struct State
    {
        QByteArray fileName;
        std::mutex mutex;
        std::condition_variable changed;
        bool arrived = false;
        bool opened = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace

TEST_F(TrashOperationsTest, MovesIntoAndOutOfTheStashAcrossVolumesCanBeCancelledPartWay)
{
    ScratchVolume volume(64 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    manager.setVolumeLocality([](const QString &) { return std::optional<bool>(false); });
    const QString small = volume.path(QStringLiteral("small.txt"));
    const QString large = volume.path(QStringLiteral("large.bin"));
    writePattern(small, 10);
    writePattern(large, 8 * 1024 * 1024);
    const QByteArray smallData = readFile(small);
    const QByteArray largeData = readFile(large);
    const auto cancelAll = [&] {
        for (const FileOperationInfoPtr &info : tracker().activeOperations().value())
            info->progress->cancel();
    };
    const auto stashedCopies = [&](const QString &name, const QByteArray &data) {
        int copies = 0;
        for (const QString &folder : entriesOf(UndoStash::directory()))
            copies += readFile(UndoStash::directory() + QLatin1Char('/') + folder + QLatin1Char('/') + name) == data;
        return copies;
    };

    {
        SCOPED_TRACE("into the stash: cancelled while the large item is copied");
        CopyGate gate("large.bin");
        manager.setCopyDataArrived(gate.hook());
        Completion done;
        manager.moveItemsToTrash({QUrl::fromLocalFile(large)}, [&](bool ok) {
            done.called = true;
            done.success = ok;
        });
        ASSERT_TRUE(waitUntil([&] { return gate.arrived() && !tracker().activeOperations().value().isEmpty(); }));
        cancelAll();
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return done.called; }));
        EXPECT_FALSE(done.success);
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
        EXPECT_EQ(readFile(large), largeData);
        EXPECT_EQ(entriesOf(UndoStash::directory()), QStringList()) << "nothing partial in the stash";
        EXPECT_TRUE(failures().isEmpty());
        EXPECT_FALSE(manager.undoManager().canUndo());
        manager.setCopyDataArrived({});
    }

    // Out of the stash: the undo is cancelled while the held item is in flight, or only once the
    // item before it is back whole; what came back whole counts as done, and only that goes
    // again on Redo.
    struct Case
    {
        const char *name;
        QStringList order;  // the items as trashed and put back
        QByteArray held;    // the item in flight when the cancel arrives
        QString back;       // the item back whole before it
    };
    const Case cases[] = {
        {"cancelled while the large item is in flight", {small, large}, "large.bin", small},
        {"cancelled after the large item is whole", {large, small}, "small.txt", large},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(UndoStash::directory()).removeRecursively();
        QFile::remove(small);
        QFile::remove(large);
        writePattern(small, 10);
        writePattern(large, 8 * 1024 * 1024);
        QList<QUrl> items;
        for (const QString &path : c.order)
            items << QUrl::fromLocalFile(path);
        ASSERT_TRUE(trash(items));
        ASSERT_EQ(entriesOf(UndoStash::directory()).size(), 2);
        const QString held = c.back == small ? large : small;
        const QByteArray heldData = held == large ? largeData : smallData;
        const QByteArray backData = c.back == large ? largeData : smallData;

        CopyGate gate(c.held);
        manager.setCopyDataArrived(gate.hook());
        const int before = recordedResults;
        manager.undoManager().undo();
        ASSERT_EQ(tracker().activeOperations().value().size(), 1) << "undo returns with the work begun";
        EXPECT_TRUE(manager.undoManager().canRedo());
        ASSERT_TRUE(waitUntil([&] { return gate.arrived(); }));
        cancelAll();
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return recordedResults > before; }));
        manager.setCopyDataArrived({});
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
        EXPECT_EQ(lastResult().succeededCount, 1);
        EXPECT_EQ(readFile(c.back), backData);
        EXPECT_FALSE(exists(held)) << "no partial copy";
        EXPECT_EQ(stashedCopies(QFileInfo(held).fileName(), heldData), 1);
        EXPECT_EQ(stashedCopies(QFileInfo(c.back).fileName(), backData), 0);
        EXPECT_TRUE(failures().isEmpty());

        redoAndSettle(); // only what came back goes again
        EXPECT_FALSE(exists(c.back));
        EXPECT_EQ(lastResult().succeededCount, 1);
        EXPECT_EQ(stashedCopies(QFileInfo(c.back).fileName(), backData), 1);
    }
}

// An Undo waiting in the undo line behind a long one, of a trashing or of a rename, offers a
// cancel while it waits: cancelled, it ends at once as cancelled, with nothing moved or renamed
// and no Redo left of it, and the step behind it still waits for the long one and then runs.
TEST_F(TrashOperationsTest, AnUndoCancelledWhileItWaitsItsTurnEndsAtOnce)
{
    ScratchVolume volume(64 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    manager.setVolumeLocality([](const QString &) { return std::optional<bool>(false); });
    const auto activeIDs = [&] {
        QList<QUuid> ids;
        for (const FileOperationInfoPtr &info : tracker().activeOperations().value())
            ids << info->id;
        return ids;
    };
    const auto resultOf = [&](const QUuid &id) {
        for (const FileOperationResult &result : tracker().results().value())
            if (result.id == id)
                return result;
        return FileOperationResult{};
    };

    enum class Waiting { Trashing, Rename };
    for (const Waiting kind : {Waiting::Trashing, Waiting::Rename}) {
        const QString prefix = kind == Waiting::Trashing ? QStringLiteral("trashed-") : QStringLiteral("renamed-");
        SCOPED_TRACE(prefix.toStdString());
        // Each a step of its own: undone last first.
        const QString behind = volume.path(prefix + QStringLiteral("behind.txt"));
        const QString waiting = volume.path(prefix + QStringLiteral("waiting.txt"));
        const QString renamed = volume.path(prefix + QStringLiteral("new name.txt")); // the rename's
        const QString large = volume.path(prefix + QStringLiteral("large.bin"));
        writePattern(behind, 10);
        ASSERT_TRUE(trash({QUrl::fromLocalFile(behind)}));
        writePattern(waiting, 10);
        if (kind == Waiting::Trashing) {
            ASSERT_TRUE(trash({QUrl::fromLocalFile(waiting)}));
        } else {
            bool done = false;
            manager.renameItem(QUrl::fromLocalFile(waiting), QFileInfo(renamed).fileName(), std::nullopt,
                               [&](bool success, const std::optional<QUrl> &) { done = success; });
            ASSERT_TRUE(done);
        }
        writePattern(large, 8 * 1024 * 1024);
        ASSERT_TRUE(trash({QUrl::fromLocalFile(large)}));

        CopyGate gate(QFile::encodeName(QFileInfo(large).fileName()));
        manager.setCopyDataArrived(gate.hook());
        manager.undoManager().undo(); // the large item, held in flight
        ASSERT_TRUE(waitUntil([&] { return gate.arrived(); }));
        const QList<QUuid> front = activeIDs();
        ASSERT_EQ(front.size(), 1);
        manager.undoManager().undo(); // waits for the large one
        QList<QUuid> afterSecond = activeIDs();
        afterSecond.removeAll(front.first());
        ASSERT_EQ(afterSecond.size(), 1);
        const QUuid cancelledID = afterSecond.first();
        manager.undoManager().undo(); // waits behind it
        QList<QUuid> afterThird = activeIDs();
        afterThird.removeAll(front.first());
        afterThird.removeAll(cancelledID);
        ASSERT_EQ(afterThird.size(), 1);
        const QUuid behindID = afterThird.first();

        for (const FileOperationInfoPtr &info : tracker().activeOperations().value())
            if (info->id == cancelledID) {
                EXPECT_TRUE(info->progress->isCancellable()) << "its row offers the cancel";
                info->progress->cancel();
            }

        // While the large item is still held.
        ASSERT_TRUE(waitUntil([&] { return resultOf(cancelledID).outcome != FileOperationOutcome::unknown; }));
        EXPECT_FALSE(gate.opened());
        EXPECT_EQ(resultOf(cancelledID).outcome, FileOperationOutcome::cancelled);
        EXPECT_EQ(resultOf(cancelledID).succeededCount, 0);
        EXPECT_FALSE(exists(waiting));
        EXPECT_EQ(exists(renamed), kind == Waiting::Rename);
        EXPECT_EQ(activeIDs(), (QList<QUuid>{front.first(), behindID}));
        EXPECT_FALSE(exists(behind)) << "the step behind still waits for the large one";

        gate.open();
        ASSERT_TRUE(waitUntil([&] { return tracker().activeOperations().value().isEmpty(); }));
        manager.setCopyDataArrived({});
        EXPECT_EQ(resultOf(front.first()).outcome, FileOperationOutcome::succeeded);
        EXPECT_EQ(resultOf(behindID).outcome, FileOperationOutcome::succeeded);
        EXPECT_TRUE(exists(large));
        EXPECT_TRUE(exists(behind));
        EXPECT_FALSE(exists(waiting));
        EXPECT_EQ(exists(renamed), kind == Waiting::Rename);
        EXPECT_TRUE(failures().isEmpty());

        // The Redos left are those of the two that ran, latest first; none of the cancelled one.
        redoAndSettle();
        EXPECT_FALSE(exists(behind));
        redoAndSettle();
        EXPECT_FALSE(exists(large));
        EXPECT_FALSE(manager.undoManager().canRedo());
    }
}

// Redo trashes only the item the Undo put back: a file another program put at its name since
// stays where it is, with a failure row; the item itself goes also after it was edited in place.
TEST_F(TrashOperationsTest, RedoTrashesOnlyTheItemTheUndoPutBack)
{
    struct Case
    {
        const char *name;
        bool replacedByAnother;
    };
    const Case cases[] = {{"edited in place", false}, {"another program's file at its name", true}};
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Docs%1/report.txt").arg(index++);
        tree.file(name, "mine");
        ASSERT_TRUE(trash(urls({name})));
        undoAndSettle();
        ASSERT_EQ(tree.read(name), "mine");
        if (c.replacedByAnother) {
            // Written beside it and renamed over it, as editors and sync tools save.
            tree.file(name + QStringLiteral(".tmp"), "theirs");
            ASSERT_EQ(::rename(QFile::encodeName(tree.path(name + QStringLiteral(".tmp"))).constData(),
                               QFile::encodeName(tree.path(name)).constData()), 0);
        } else {
            QFile file(tree.path(name));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(" and more");
        }
        const qsizetype failuresBefore = failures().size();

        redoAndSettle();

        if (c.replacedByAnother) {
            EXPECT_EQ(tree.read(name), "theirs");
            EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
            ASSERT_EQ(failures().size(), failuresBefore + 1);
            EXPECT_EQ(failures().last().sourceURL, url(name));
            EXPECT_FALSE(manager.undoManager().canUndo());
        } else {
            EXPECT_FALSE(tree.exists(name));
            EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
            EXPECT_EQ(failures().size(), failuresBefore);
            undoAndSettle();
            EXPECT_EQ(tree.read(name), "mine and more");
        }
    }
}

namespace {

struct Born
{
    ino_t inode = 0;
    quint64 seconds = 0;
    quint32 nanoseconds = 0;
};

// The inode and birth time of the file at path; no birth time where the file system keeps none.
std::optional<Born> bornOf(const QString &path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    Born born{info.stx_ino};
    if (info.stx_mask & STATX_BTIME)
        born = {info.stx_ino, quint64(info.stx_btime.tv_sec), info.stx_btime.tv_nsec};
    return born;
}

} // namespace

// A program that deletes a file and writes a new one under its name can get the freed inode
// number for it (ext4 gives it to the next file made): Redo tells the new file from the item the
// Undo put back by its birth time as well, and leaves it where it is.
TEST_F(TrashOperationsTest, RedoTellsTheItemPutBackFromANewFileThatGotItsInode)
{
    const QString name = QStringLiteral("Docs/report.txt");
    const QString path = tree.file(name, "mine");
    ASSERT_TRUE(trash(urls({name})));
    undoAndSettle();
    const std::optional<Born> putBack = bornOf(path);
    ASSERT_TRUE(putBack.has_value());
    if (putBack->seconds == 0)
        GTEST_SKIP() << "this file system keeps no birth times: the inode alone tells the items apart";

    // Deleted and written anew until the new file gets the freed inode, as it mostly does at once.
    bool reused = false;
    for (int attempt = 0; attempt < 100 && !reused; ++attempt) {
        ASSERT_TRUE(QFile::remove(path));
        tree.file(name, "theirs");
        reused = bornOf(path).value_or(Born{}).inode == putBack->inode;
    }
    if (reused) {
        const qsizetype failuresBefore = failures().size();
        redoAndSettle();
        EXPECT_EQ(tree.read(name), "theirs");
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
        EXPECT_EQ(failures().size(), failuresBefore + 1);
    }
    // Where the file system gave the new file another inode, only the recorded birth times below
    // are compared.
    RecordProperty("inodeReused", reused);

    // However the file system hands out inodes: a Redo whose item carries the file's inode and
    // another birth time leaves it; with its own birth time the file goes.
    const Born now = bornOf(path).value_or(Born{});
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    const auto redoOf = [&](quint64 bornSeconds) {
        Trash::Identity identity{info.st_dev, now.inode, {}, {}, true, {}, bornSeconds, now.nanoseconds};
        return TrashedItem{url(name), QUrl::fromLocalFile(Trash::homeFilesFolder() + QStringLiteral("/report.txt")),
                           TrashStorageKind::systemTrash, identity};
    };
    const int before = recordedResults;
    manager.moveToTrashAgain({redoOf(now.seconds - 1)});
    ASSERT_TRUE(waitUntil([&] { return recordedResults > before; }));
    EXPECT_EQ(tree.read(name), "theirs");
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);

    const int again = recordedResults;
    manager.moveToTrashAgain({redoOf(now.seconds)});
    ASSERT_TRUE(waitUntil([&] { return recordedResults > again; }));
    EXPECT_FALSE(tree.exists(name));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
}

TEST_F(TrashOperationsTest, PermanentDeleteInsideTheTrashLeavesNoRecord)
{
    tree.file(QStringLiteral("Old/inner/x.txt"), "x");
    tree.file(QStringLiteral("y.txt"), "y");
    ASSERT_TRUE(trash(urls({QStringLiteral("Old"), QStringLiteral("y.txt")})));
    QList<QUrl> inTrash;
    for (const QString &name : entriesOf(Trash::homeFilesFolder()))
        inTrash << QUrl::fromLocalFile(Trash::homeFilesFolder() + QLatin1Char('/') + name);

    EXPECT_TRUE(deleteForGood(inTrash));

    EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList());
    EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")), QStringList());
    EXPECT_EQ(lastResult().operationType, L10n::text(QStringLiteral("fileOp.type.delete")));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
}

TEST_F(TrashOperationsTest, PermanentDeleteGoesOnPastAFailedItemAndKeepsLinkTargets)
{
    const DeclaredVolumeTop volume(tree.root());
    ASSERT_TRUE(volume.isDeclared());
    const QString trash = volumeTrashFiles();
    const QString target = tree.file(QStringLiteral("keep/target.txt"), "target");
    tree.symlink(trash + QStringLiteral("link"), target);
    tree.file(trash + QStringLiteral("z.txt"), "z");

    EXPECT_FALSE(deleteForGood(urls({trash + QStringLiteral("link"), trash + QStringLiteral("gone"),
                                     trash + QStringLiteral("z.txt")})));

    EXPECT_FALSE(exists(tree.path(trash + QStringLiteral("link"))));
    EXPECT_FALSE(exists(tree.path(trash + QStringLiteral("z.txt"))));
    EXPECT_EQ(readFile(target), "target");
    ASSERT_EQ(failures().size(), 1);
    EXPECT_EQ(failures()[0].sourceURL, url(trash + QStringLiteral("gone")));
    EXPECT_FALSE(failures()[0].canRetry);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::partiallyFailed);
    EXPECT_FALSE(manager.undoManager().canUndo());
}

namespace {

QString trashed(const QString &name)
{
    return Trash::homeFilesFolder() + QLatin1Char('/') + name;
}

QString recordOf(const QString &name)
{
    return Trash::homeTrashFolder() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    ASSERT_EQ(file.write(contents), contents.size());
}

} // namespace

// A folder removed with items inside it also listed (as Select All lists an open outline) takes
// them along, and that is all: the items inside are not reported as failures once the folder has
// gone, whatever their order or depth, and Undo brings the folder back whole. An item whose name
// merely begins with the folder's is an item of its own, and so is one reached through a link in
// the folder, which the folder does not hold: listed before the folder it goes itself; listed
// after, it fails as itself, the link gone with the folder, and stays where it is.
TEST_F(TrashOperationsTest, ItemsInsideAListedFolderGoWithIt)
{
    enum class Removal { Trash, Delete };
    enum class Far { stays, goes, fails }; // the file the link in the folder leads to
    struct Row
    {
        const char *label;
        QStringList listed;  // below the row's own folder
        QStringList removed; // what leaves the row's folder (the Trash's top level, for the Trash)
        Far far = Far::stays;
    };
    const Row rows[] = {
        {"a folder and two of its children", {"Folder", "Folder/sub a", "Folder/sub b"}, {"Folder"}},
        {"the children listed before the folder", {"Folder/sub b", "Folder/sub a", "Folder"}, {"Folder"}},
        {"a child two levels down", {"Folder", "Folder/sub a/deep.txt"}, {"Folder"}},
        {"a folder whose name begins with the listed folder's", {"Folder", "Folder c/note.txt"}, {"Folder", "note.txt"}},
        {"a file reached through a link in the folder, listed first", {"Folder/link/far.txt", "Folder"},
         {"far.txt", "Folder"}, Far::goes},
        {"a file reached through a link in the folder, listed after it", {"Folder", "Folder/link/far.txt"}, {"Folder"},
         Far::fails},
    };
    const DeclaredVolumeTop volume(tree.root());
    ASSERT_TRUE(volume.isDeclared());
    int index = 0;
    for (const Removal removal : {Removal::Trash, Removal::Delete}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(removal == Removal::Trash ? "Trash, " : "Delete, ") + row.label);
            // Each row in its own folder, with names of its own in the Trash; a permanent delete
            // acts in a Trash only.
            const QString base = (removal == Removal::Delete ? volumeTrashFiles() : QString())
                + QStringLiteral("row %1/").arg(index++);
            const QString suffix = QStringLiteral(" %1").arg(index);
            const auto named = [&](const QString &relative) {
                QString path = base + relative;
                return path.replace(QStringLiteral("Folder"), QStringLiteral("Folder") + suffix)
                    .replace(QStringLiteral("far.txt"), QStringLiteral("far%1.txt").arg(suffix))
                    .replace(QStringLiteral("note.txt"), QStringLiteral("note%1.txt").arg(suffix));
            };
            tree.file(named(QStringLiteral("Folder/sub a/deep.txt")), "deep");
            tree.file(named(QStringLiteral("Folder/sub b")), "b");
            tree.file(named(QStringLiteral("Folder c/note.txt")), "note");
            tree.file(named(QStringLiteral("Elsewhere/far.txt")), "far");
            tree.symlink(named(QStringLiteral("Folder/link")), tree.path(named(QStringLiteral("Elsewhere"))));
            QStringList listed;
            for (const QString &item : row.listed)
                listed << named(item);
            const int failuresBefore = int(failures().size());

            const bool succeeded = removal == Removal::Trash ? trash(urls(listed)) : deleteForGood(urls(listed));

            const int failed = row.far == Far::fails ? 1 : 0;
            EXPECT_EQ(succeeded, failed == 0);
            EXPECT_EQ(failures().size(), failuresBefore + failed);
            if (failed) {
                EXPECT_EQ(failures().constLast().sourceURL, url(named(QStringLiteral("Folder/link/far.txt"))));
            }
            EXPECT_EQ(lastResult().outcome, failed ? FileOperationOutcome::partiallyFailed : FileOperationOutcome::succeeded);
            EXPECT_EQ(lastResult().succeededCount, row.removed.size());
            for (const QString &item : listed)
                EXPECT_FALSE(exists(tree.path(item))) << item.toStdString();
            const QString far = tree.path(named(QStringLiteral("Elsewhere/far.txt")));
            if (row.far == Far::goes)
                EXPECT_FALSE(exists(far));
            else
                EXPECT_EQ(readFile(far), "far");
            const QString folder = QFileInfo(tree.path(named(QStringLiteral("Folder")))).fileName();
            if (removal == Removal::Delete)
                continue;
            for (const QString &item : row.removed)
                EXPECT_TRUE(exists(trashed(QFileInfo(named(item)).fileName()))) << item.toStdString();
            EXPECT_EQ(readFile(trashed(folder) + QStringLiteral("/sub a/deep.txt")), "deep");
            EXPECT_EQ(readFile(trashed(folder) + QStringLiteral("/sub b")), "b");

            undoAndSettle();
            EXPECT_EQ(readFile(tree.path(named(QStringLiteral("Folder/sub a/deep.txt")))), "deep");
            EXPECT_EQ(readFile(tree.path(named(QStringLiteral("Folder/sub b")))), "b");
            EXPECT_EQ(readFile(tree.path(named(QStringLiteral("Folder c/note.txt")))), "note");
            EXPECT_FALSE(exists(trashed(folder)));
            // Undo restores in the run's order: the file that went itself, through the link, comes
            // before the folder that holds the link, finds no folder to go back to, and stays in
            // the Trash as a failure of its own.
            const int undoFailed = row.far == Far::goes ? 1 : 0;
            if (row.far == Far::goes)
                EXPECT_TRUE(exists(trashed(QFileInfo(named(QStringLiteral("far.txt"))).fileName())));
            else
                EXPECT_EQ(readFile(tree.path(named(QStringLiteral("Folder/link/far.txt")))), "far");
            EXPECT_EQ(failures().size(), failuresBefore + failed + undoFailed);
        }
    }
}

// A permanent delete removes only what lies in a Trash, decided by where the item really lies: a
// link in the Trash goes as a link; a file reached through it, named by the link's target (as the
// rows under an open link name it) or by a path through the link, lies outside, stays with its
// bytes and has a failure row of its own, whatever its place in the list; so does an item anywhere
// else and the Trash's own folder. A Trash reached through a link is still the Trash; a folder
// merely named like a volume's trash, below the top of its volume (a copied backup of a drive),
// is not.
TEST_F(TrashOperationsTest, APermanentDeleteRemovesOnlyWhatLiesInATrash)
{
    const QString files = Trash::homeFilesFolder();
    const QString far = tree.path(QStringLiteral("Outside/far.txt"));
    const QString throughLink = files + QStringLiteral("/Folder/outabs/far.txt");
    const QString plain = tree.path(QStringLiteral("plain.txt"));
    const QString viaLinkToTrash = tree.path(QStringLiteral("to trash/inside.txt"));
    const QString backup = tree.file(QStringLiteral("backup/") + volumeTrashFiles() + QStringLiteral("photo.jpg"), "photo");
    const QString sharedBackup =
        tree.file(QStringLiteral("backup/.Trash/%1/files/scan.png").arg(::getuid()), "scan");
    ::chmod(QFile::encodeName(tree.path(QStringLiteral("backup/.Trash"))).constData(), 01777);
    tree.symlink(QStringLiteral("to trash"), files);
    struct Row
    {
        const char *label;
        QStringList listed;
        QStringList gone;
    };
    const Row rows[] = {
        {"a file under a link in the Trash, as its row names it", {far}, {}},
        {"the same file by a path through the link", {throughLink}, {}},
        {"the folder that holds the link, then the file", {files + QStringLiteral("/Folder"), far},
         {files + QStringLiteral("/Folder")}},
        {"the file, then the folder", {far, files + QStringLiteral("/Folder")}, {files + QStringLiteral("/Folder")}},
        {"the link itself", {files + QStringLiteral("/Folder/outabs")}, {files + QStringLiteral("/Folder/outabs")}},
        {"an item outside every Trash", {plain}, {}},
        {"the Trash's own folder", {files}, {}},
        {"an item of the Trash reached through a link to the Trash", {viaLinkToTrash}, {files + QStringLiteral("/inside.txt")}},
        {"an item of a look-alike of a volume's own trash", {backup}, {}},
        {"an item of a look-alike of a volume's shared trash", {sharedBackup}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        QDir().mkpath(files + QStringLiteral("/Folder"));
        tree.file(QStringLiteral("Outside/far.txt"), "far");
        tree.file(QStringLiteral("plain.txt"), "plain");
        QFile::link(tree.path(QStringLiteral("Outside")), files + QStringLiteral("/Folder/outabs"));
        if (!exists(files + QStringLiteral("/inside.txt")))
            writeFile(files + QStringLiteral("/inside.txt"), "in");
        const int failuresBefore = int(failures().size());
        QList<QUrl> listed;
        for (const QString &path : row.listed)
            listed << QUrl::fromLocalFile(path);

        const qsizetype refused = row.listed.size() - row.gone.size();
        EXPECT_EQ(deleteForGood(listed), refused == 0);

        for (const QString &path : row.gone)
            EXPECT_FALSE(exists(path)) << path.toStdString();
        EXPECT_EQ(readFile(far), "far");
        EXPECT_EQ(readFile(plain), "plain");
        EXPECT_EQ(readFile(backup), "photo");
        EXPECT_EQ(readFile(sharedBackup), "scan");
        EXPECT_TRUE(exists(files));
        EXPECT_EQ(lastResult().succeededCount, row.gone.size());
        ASSERT_EQ(failures().size(), failuresBefore + refused);
        for (qsizetype i = failuresBefore; i < failures().size(); ++i) {
            const FailedFileInfo failure = failures()[i];
            EXPECT_EQ(failure.errorMessage,
                      L10n::format(QStringLiteral("fileOp.error.outsideTrashFormat"), {failure.sourceURL.fileName()}));
        }
    }
}

// An item that lies in a Trash is not moved to the Trash again, however it is reached: it would
// come under another name with the Trash as the place it came from, and its record would be left
// without it. Each is refused with a failure row of its own and stays as it is, with its record.
TEST_F(TrashOperationsTest, AnItemInATrashIsNotMovedToTheTrashAgain)
{
    const DeclaredVolumeTop volume(tree.root());
    ASSERT_TRUE(volume.isDeclared());
    tree.file(QStringLiteral("Docs/m1.txt"), "m1");
    ASSERT_TRUE(trash(urls({QStringLiteral("Docs/m1.txt")})));
    const QByteArray record = readFile(recordOf(QStringLiteral("m1.txt")));
    tree.symlink(QStringLiteral("trashlink"), Trash::homeFilesFolder());
    const QString inVolumeTrash = tree.file(volumeTrashFiles() + QStringLiteral("Sub/m2.txt"), "m2");
    struct Row
    {
        const char *label;
        QString path;
        QByteArray contents;
    };
    const Row rows[] = {
        {"an item of the home Trash", trashed(QStringLiteral("m1.txt")), "m1"},
        {"the same through a link to the Trash", tree.path(QStringLiteral("trashlink/m1.txt")), "m1"},
        {"an item in a folder of a volume's trash", inVolumeTrash, "m2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const qsizetype failuresBefore = failures().size();

        EXPECT_FALSE(trash({QUrl::fromLocalFile(row.path)}));

        EXPECT_EQ(readFile(row.path), row.contents);
        EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList{QStringLiteral("m1.txt")});
        EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")),
                  QStringList{QStringLiteral("m1.txt.trashinfo")});
        EXPECT_EQ(readFile(recordOf(QStringLiteral("m1.txt"))), record);
        ASSERT_EQ(failures().size(), failuresBefore + 1);
        EXPECT_EQ(failures().constLast().sourceURL, QUrl::fromLocalFile(row.path));
        EXPECT_EQ(failures().constLast().errorMessage,
                  L10n::format(QStringLiteral("fileOp.error.alreadyInTrashFormat"), {QFileInfo(row.path).fileName()}));
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    }
}

// The folder of an item of a permanent delete is looked at once: the item goes from the folder
// that was found to lie in the Trash, also when another program swaps a link to a folder outside
// for it between the check and the removal, and nothing outside goes.
TEST_F(TrashOperationsTest, APermanentDeleteRemovesFromTheFolderItCheckedThoughALinkTakesItsPlace)
{
    const QString files = Trash::homeFilesFolder();
    ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("/Folder")));
    writeFile(files + QStringLiteral("/Folder/note.txt"), "in the Trash");
    const QString outside = tree.file(QStringLiteral("Outside/note.txt"), "outside");
    manager.setPermanentDeleteChecked([&](const QByteArray &) {
        QDir().rename(files + QStringLiteral("/Folder"), files + QStringLiteral("/Folder moved"));
        QFile::link(tree.path(QStringLiteral("Outside")), files + QStringLiteral("/Folder"));
    });

    EXPECT_TRUE(deleteForGood({QUrl::fromLocalFile(files + QStringLiteral("/Folder/note.txt"))}));

    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_FALSE(exists(files + QStringLiteral("/Folder moved/note.txt")));
}

// Other programs (trash-list, other file managers) list the Trash by its records: an item moved
// out of the Trash takes its record along, Undo puts both back, and Redo takes them out again.
TEST_F(TrashOperationsTest, AnItemMovedOutOfTheTrashTakesItsRecordAlong)
{
    tree.file(QStringLiteral("Docs/a.txt"), "a");
    tree.folder(QStringLiteral("Out"));
    ASSERT_TRUE(trash(urls({QStringLiteral("Docs/a.txt")})));
    const QByteArray record = readFile(recordOf(QStringLiteral("a.txt")));
    ASSERT_FALSE(record.isEmpty());

    Completion done;
    manager.moveItems({QUrl::fromLocalFile(trashed(QStringLiteral("a.txt")))}, url(QStringLiteral("Out")), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_TRUE(done.success);
    EXPECT_EQ(readFile(tree.path(QStringLiteral("Out/a.txt"))), "a");
    EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")), QStringList());

    undoAndSettle();
    EXPECT_EQ(readFile(trashed(QStringLiteral("a.txt"))), "a");
    EXPECT_EQ(readFile(recordOf(QStringLiteral("a.txt"))), record);

    redoAndSettle();
    EXPECT_EQ(readFile(tree.path(QStringLiteral("Out/a.txt"))), "a");
    EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")), QStringList());
    EXPECT_TRUE(failures().isEmpty());
}

// Undo of a move out of the Trash writes the item's record first and then moves the item in
// without replacing anything: a record name another program took meanwhile, or an item at the
// item's name, fails the step with a row, and the item stays where it is with no record of ours
// left behind.
TEST_F(TrashOperationsTest, UndoOfAMoveOutOfTheTrashNeverLeavesAnItemWithoutItsRecord)
{
    struct Case
    {
        const char *name;
        bool recordTaken;
        bool itemNameTaken;
    };
    const Case cases[] = {{"another program's record under its name", true, false},
                          {"another item under its name", false, true}};
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString docs = QStringLiteral("Docs%1").arg(index);
        const QString out = QStringLiteral("Out%1").arg(index++);
        tree.file(docs + QStringLiteral("/a.txt"), "a");
        tree.folder(out);
        ASSERT_TRUE(trash(urls({docs + QStringLiteral("/a.txt")})));
        Completion done;
        manager.moveItems({QUrl::fromLocalFile(trashed(QStringLiteral("a.txt")))}, url(out), recorder(done));
        ASSERT_TRUE(waitUntil([&] { return done.called; }));
        ASSERT_TRUE(done.success);
        const QByteArray theirs = "[Trash Info]\nPath=/elsewhere/a.txt\nDeletionDate=2026-01-01T10:00:00\n";
        if (c.recordTaken)
            writeFile(recordOf(QStringLiteral("a.txt")), theirs);
        if (c.itemNameTaken)
            writeFile(trashed(QStringLiteral("a.txt")), "another item");
        const qsizetype failuresBefore = failures().size();

        undoAndSettle();

        EXPECT_EQ(tree.read(out + QStringLiteral("/a.txt")), "a") << "the item stays where it is";
        EXPECT_EQ(failures().size(), failuresBefore + 1);
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
        if (c.recordTaken) {
            EXPECT_EQ(readFile(recordOf(QStringLiteral("a.txt"))), theirs);
            EXPECT_FALSE(exists(trashed(QStringLiteral("a.txt"))));
        } else {
            EXPECT_EQ(readFile(trashed(QStringLiteral("a.txt"))), "another item");
            EXPECT_FALSE(exists(recordOf(QStringLiteral("a.txt")))) << "no record of ours left without its item";
        }
        QFile::remove(recordOf(QStringLiteral("a.txt")));
        QFile::remove(trashed(QStringLiteral("a.txt")));
    }
}

// A rename in the Trash renames the record with the item (Path and date unchanged), so the item
// can still be put back by other programs; a rename whose record cannot follow is refused.
TEST_F(TrashOperationsTest, ARenameInTheTrashTakesTheRecordAlongOrIsRefused)
{
    tree.file(QStringLiteral("Docs/a.txt"), "a");
    ASSERT_TRUE(trash(urls({QStringLiteral("Docs/a.txt")})));
    const QByteArray record = readFile(recordOf(QStringLiteral("a.txt")));

    bool renamed = false;
    manager.renameItem(QUrl::fromLocalFile(trashed(QStringLiteral("a.txt"))), QStringLiteral("b.txt"), std::nullopt,
                       [&](bool ok, const std::optional<QUrl> &) { renamed = ok; });
    EXPECT_TRUE(renamed);
    EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList{QStringLiteral("b.txt")});
    EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")), QStringList{QStringLiteral("b.txt.trashinfo")});
    EXPECT_EQ(readFile(recordOf(QStringLiteral("b.txt"))), record);

    undoAndSettle();
    EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(readFile(recordOf(QStringLiteral("a.txt"))), record);
    EXPECT_FALSE(exists(recordOf(QStringLiteral("b.txt"))));

    // Another program left a record under the new name: the item keeps its name and record.
    writeFile(recordOf(QStringLiteral("c.txt")), "[Trash Info]\nPath=/elsewhere/c.txt\n");
    manager.renameItem(QUrl::fromLocalFile(trashed(QStringLiteral("a.txt"))), QStringLiteral("c.txt"), std::nullopt,
                       [&](bool ok, const std::optional<QUrl> &) { renamed = ok; });
    EXPECT_FALSE(renamed);
    EXPECT_EQ(entriesOf(Trash::homeFilesFolder()), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(readFile(recordOf(QStringLiteral("a.txt"))), record);
    EXPECT_EQ(readFile(recordOf(QStringLiteral("c.txt"))), "[Trash Info]\nPath=/elsewhere/c.txt\n");
}

// Emptying the Trash also clears records left without their item, except one written just now,
// which may belong to an item on its way in, and one whose item is still where its Path says:
// another program writes the record first and then moves the item in, which for a big tree from
// another disk takes long.
TEST_F(TrashOperationsTest, EmptyingTheTrashClearsRecordsLeftWithoutTheirItem)
{
    tree.file(QStringLiteral("x.txt"), "x");
    ASSERT_TRUE(trash(urls({QStringLiteral("x.txt")})));
    const qint64 anHourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    writeFile(recordOf(QStringLiteral("phantom.txt")), "[Trash Info]\nPath=/gone/phantom.txt\n");
    setModified(recordOf(QStringLiteral("phantom.txt")), anHourAgo, 0);
    writeFile(recordOf(QStringLiteral("arriving.txt")), "[Trash Info]\nPath=/here/arriving.txt\n");
    const QString slowTree = tree.file(QStringLiteral("Big tree/deep/file.bin"), "still on its way");
    writeFile(recordOf(QStringLiteral("Big tree")),
              "[Trash Info]\nPath=" + Trash::encodePath(QFile::encodeName(tree.path(QStringLiteral("Big tree"))))
                  + "\nDeletionDate=2026-01-01T10:00:00\n");
    setModified(recordOf(QStringLiteral("Big tree")), anHourAgo, 0);

    EXPECT_TRUE(deleteForGood({QUrl::fromLocalFile(trashed(QStringLiteral("x.txt")))}));

    EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")),
              (QStringList{QStringLiteral("arriving.txt.trashinfo"), QStringLiteral("Big tree.trashinfo")}));
    EXPECT_EQ(readFile(slowTree), "still on its way");
}

// What another program makes of the Trash after items left it or were renamed in it: trash-list
// shows no phantom of the item moved out, and trash-restore puts the renamed one back where it
// came from.
TEST_F(TrashOperationsTest, AnotherProgramListsAndRestoresTheTrashAsItIs)
{
    const QString list = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    const QString restore = QStandardPaths::findExecutable(QStringLiteral("trash-restore"));
    if (list.isEmpty() || restore.isEmpty())
        GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps installs it)";
    tree.file(QStringLiteral("Docs/a.txt"), "a");
    tree.file(QStringLiteral("Docs/b.txt"), "b");
    tree.folder(QStringLiteral("Out"));
    ASSERT_TRUE(trash(urls({QStringLiteral("Docs/a.txt"), QStringLiteral("Docs/b.txt")})));
    Completion done;
    manager.moveItems({QUrl::fromLocalFile(trashed(QStringLiteral("a.txt")))}, url(QStringLiteral("Out")), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    manager.renameItem(QUrl::fromLocalFile(trashed(QStringLiteral("b.txt"))), QStringLiteral("renamed.txt"), std::nullopt, {});

    const OutsideTool lister = OutsideTool::run(list, {});
    ASSERT_TRUE(lister.succeeded()) << lister.failure().toStdString();
    const QString listed = QString::fromUtf8(lister.output());
    EXPECT_FALSE(listed.contains(tree.path(QStringLiteral("Docs/a.txt")))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(tree.path(QStringLiteral("Docs/b.txt")))) << listed.toStdString();

    const OutsideTool restorer = OutsideTool::run(restore, {tree.path(QStringLiteral("Docs"))}, "0\n",
                                                  tree.path(QStringLiteral("Docs")));
    ASSERT_TRUE(restorer.succeeded()) << restorer.failure().toStdString();
    EXPECT_EQ(readFile(tree.path(QStringLiteral("Docs/b.txt"))), "b") << restorer.output().toStdString();
    EXPECT_EQ(entriesOf(Trash::homeTrashFolder() + QStringLiteral("/info")), QStringList());
}
