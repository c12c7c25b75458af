#include "ManagerFixture.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "fileops/OperationSelectionReceiver.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"

#include <QDir>
#include <QDirIterator>
#include <sys/stat.h>

using namespace FileTestUtil;

namespace {

using Answer = ConflictPrompter::Answer;

class MoveOperationTest : public ManagerFixture {};

// Every path below folder (relative, folders ending in "/") with each file's contents.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        entries << (it.fileInfo().isDir() ? relative + QLatin1Char('/')
                                          : relative + QLatin1Char('=') + QString::fromUtf8(readFile(path)));
    }
    entries.sort();
    return entries;
}

TEST_F(MoveOperationTest, ItemsAlreadyInTheFolderNeedNoMove)
{
    tree.file(QStringLiteral("dir/a"), "a");
    Completion done;
    manager.moveItems(urls({QStringLiteral("dir/a")}), url(QStringLiteral("dir")), recorder(done));
    EXPECT_TRUE(done.called) << "completes before returning";
    EXPECT_TRUE(done.success);
    EXPECT_TRUE(tracker().activeOperations().value().isEmpty());
    EXPECT_FALSE(manager.undoManager().canUndo());
}

TEST_F(MoveOperationTest, UndoAndRedoAlternateAcrossVolumes)
{
    ScratchVolume volume(8 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    tree.file(QStringLiteral("docs/a.txt"), "alpha");
    tree.file(QStringLiteral("docs/sub/b.txt"), "beta");
    setMode(tree.path(QStringLiteral("docs/a.txt")), 0600);
    ASSERT_TRUE(setAttribute(tree.path(QStringLiteral("docs/a.txt")), "user.tag", "red"));
    const QString there = volume.path() + QStringLiteral("/docs");

    Completion done;
    manager.moveItems(urls({QStringLiteral("docs")}), QUrl::fromLocalFile(volume.path()), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    ASSERT_TRUE(done.success);
    EXPECT_EQ(done.urls, QList<QUrl>{QUrl::fromLocalFile(there)});
    EXPECT_EQ(manager.undoManager().undoActionName(), QStringLiteral("Move"));

    for (int round = 0; round < 3; ++round) {
        undoAndSettle();
        EXPECT_EQ(tree.read(QStringLiteral("docs/sub/b.txt")), "beta") << round;
        EXPECT_FALSE(exists(there)) << round;
        EXPECT_EQ(manager.undoManager().redoActionName(), QStringLiteral("Move"));
        redoAndSettle();
        EXPECT_EQ(readFile(there + QStringLiteral("/a.txt")), "alpha") << round;
        EXPECT_FALSE(tree.exists(QStringLiteral("docs"))) << round;
    }
    EXPECT_EQ(modeOf(there + QStringLiteral("/a.txt")), 0600u);
    EXPECT_EQ(attribute(there + QStringLiteral("/a.txt"), "user.tag"), "red");
    EXPECT_EQ(sounds.count(QStringLiteral("Volume Mount")), 7);
}

TEST_F(MoveOperationTest, AMoveAcrossVolumesLeavesOnlyTheSpecialFilesBehind)
{
    ScratchVolume volume(8 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    tree.file(QStringLiteral("docs/a.txt"), "alpha");
    tree.file(QStringLiteral("docs/sub/b.txt"), "beta");
    tree.file(QStringLiteral("docs/other/c.txt"), "gamma");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("docs/sub/pipe"))).constData(), 0644), 0);
    const QString there = volume.path() + QStringLiteral("/docs");

    Completion done;
    manager.moveItems(urls({QStringLiteral("docs")}), QUrl::fromLocalFile(volume.path()), recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(readFile(there + QStringLiteral("/a.txt")), "alpha");
    EXPECT_EQ(readFile(there + QStringLiteral("/sub/b.txt")), "beta");
    EXPECT_EQ(readFile(there + QStringLiteral("/other/c.txt")), "gamma");
    EXPECT_FALSE(exists(there + QStringLiteral("/sub/pipe")));
    // The source folder holds only what was not moved.
    EXPECT_EQ(QDir(tree.path(QStringLiteral("docs"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sub")});
    EXPECT_EQ(QDir(tree.path(QStringLiteral("docs/sub"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe")});
    ASSERT_EQ(tracker().failedFiles().value().size(), 1);
    EXPECT_EQ(tracker().failedFiles().value()[0].sourceURL, url(QStringLiteral("docs/sub/pipe")));
    EXPECT_EQ(tracker().failedFiles().value()[0].destinationURL, QUrl::fromLocalFile(there + QStringLiteral("/sub/pipe")));
}

// The source folder stayed for the special files in it: undo puts the moved entries back into
// it beside them and replaces nothing there; redo and undo keep alternating. Both a move under
// another name (keep both) and a merge leave such a folder.
TEST_F(MoveOperationTest, UndoOfAMoveThatLeftSpecialFilesBehindPutsTheEntriesBackBesideThem)
{
    ScratchVolume volume(8 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    const auto entries = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    struct Case { const char *name; ConflictResolution answer; const char *movedTo; };
    for (const Case &c : {Case{"keep", ConflictResolution::keepBoth, "docs 1"},
                          Case{"merge", ConflictResolution::merge, "docs"}}) {
        const QString home = QLatin1String(c.name) + QStringLiteral("/docs");
        tree.file(home + QStringLiteral("/a.txt"), "alpha");
        tree.file(home + QStringLiteral("/sub/b.txt"), "beta");
        tree.file(home + QStringLiteral("/other/c.txt"), "gamma");
        ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(home + QStringLiteral("/sub/pipe"))).constData(), 0644), 0);
        const QString folder = volume.path(QLatin1String(c.name));
        const QString there = folder + QLatin1Char('/') + QLatin1String(c.movedTo);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/docs")));
        QFile theirs(folder + QStringLiteral("/docs/theirs.txt"));
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly) && theirs.write("theirs") == 6);
        theirs.close();

        prompter->answers = {Answer{c.answer, false}};
        Completion done;
        manager.moveItems(urls({home}), QUrl::fromLocalFile(folder), recorder(done));
        ASSERT_TRUE(waitUntil([&] { return done.called; })) << c.name;
        ASSERT_EQ(readFile(there + QStringLiteral("/sub/b.txt")), "beta") << c.name;
        ASSERT_EQ(entries(tree.path(home + QStringLiteral("/sub"))), QStringList{QStringLiteral("pipe")}) << c.name;
        ASSERT_TRUE(manager.undoManager().canUndo()) << c.name;

        for (int round = 0; round < 2; ++round) {
            const qsizetype failures = tracker().failedFiles().value().size();
            undoAndSettle();
            EXPECT_EQ(tracker().failedFiles().value().size(), failures) << c.name << round;
            EXPECT_EQ(tree.read(home + QStringLiteral("/a.txt")), "alpha") << c.name << round;
            EXPECT_EQ(tree.read(home + QStringLiteral("/other/c.txt")), "gamma") << c.name << round;
            EXPECT_EQ(entries(tree.path(home + QStringLiteral("/sub"))), QStringList({QStringLiteral("b.txt"), QStringLiteral("pipe")}))
                << c.name << round;
            EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("docs")})) << c.name << round;
            EXPECT_EQ(entries(folder + QStringLiteral("/docs")), QStringList{QStringLiteral("theirs.txt")}) << c.name << round;
            ASSERT_TRUE(manager.undoManager().canRedo()) << c.name << round;

            redoAndSettle();
            EXPECT_EQ(readFile(there + QStringLiteral("/sub/b.txt")), "beta") << c.name << round;
            EXPECT_EQ(readFile(there + QStringLiteral("/a.txt")), "alpha") << c.name << round;
            EXPECT_EQ(entries(tree.path(home + QStringLiteral("/sub"))), QStringList{QStringLiteral("pipe")}) << c.name << round;
            ASSERT_TRUE(manager.undoManager().canUndo()) << c.name << round;
        }

        // Something that took a moved entry's name meanwhile is never replaced: that entry stays.
        tree.file(home + QStringLiteral("/sub/b.txt"), "mine");
        undoAndSettle();
        EXPECT_EQ(tree.read(home + QStringLiteral("/sub/b.txt")), "mine") << c.name;
        EXPECT_EQ(readFile(there + QStringLiteral("/sub/b.txt")), "beta") << c.name;
    }
}

TEST_F(MoveOperationTest, AFailedItemStaysAndRegistersNoUndo)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.file(QStringLiteral("src/c"), "c");
    tree.folder(QStringLiteral("dst"));
    const Completion done = move({QStringLiteral("src/a"), QStringLiteral("src/missing"), QStringLiteral("src/c")}, QStringLiteral("dst"));
    EXPECT_FALSE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/a"), QStringLiteral("dst/c")}));
    ASSERT_EQ(tracker().failedFiles().value().size(), 1);
    EXPECT_TRUE(tracker().failedFiles().value()[0].canRetry);
    EXPECT_FALSE(manager.undoManager().canUndo());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(MoveOperationTest, UndoOfAMergedMoveReturnsOnlyWhatItMoved)
{
    tree.file(QStringLiteral("src/Photos/new.jpg"), "new");
    tree.file(QStringLiteral("dst/Photos/mine.jpg"), "mine");
    prompter->answers = {Answer{ConflictResolution::merge, false}};
    const Completion done = move({QStringLiteral("src/Photos")}, QStringLiteral("dst"));
    ASSERT_TRUE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/Photos")}));
    EXPECT_EQ(tree.read(QStringLiteral("dst/Photos/new.jpg")), "new");
    EXPECT_FALSE(tree.exists(QStringLiteral("src/Photos")));

    undoAndSettle();
    EXPECT_EQ(tree.read(QStringLiteral("src/Photos/new.jpg")), "new");
    EXPECT_EQ(tree.read(QStringLiteral("dst/Photos/mine.jpg")), "mine") << "what was there before stays";
    EXPECT_FALSE(tree.exists(QStringLiteral("src/Photos/mine.jpg")));
}

// The source folders a merge removed, also when nothing inside them moved, come back with Undo
// and go again with Redo, once empty; what a person put into them meanwhile keeps them.
TEST_F(MoveOperationTest, UndoAndRedoOfAMergeMakeAndRemoveTheFoldersItRemoved)
{
    struct Case
    {
        const char *name;
        QStringList sourceFiles;   // below src/Photos; a name ending in "/" is an empty folder
        const char *addedAfterUndo; // a file a person puts below src/Photos after the Undo
    };
    const Case cases[] = {
        {"an empty folder merged", {}, nullptr},
        {"a folder with an empty subfolder merged", {QStringLiteral("empty/")}, nullptr},
        {"a folder with a file in a merged subfolder", {QStringLiteral("sub/new.jpg"), QStringLiteral("empty/")}, nullptr},
        {"a person's file put into the folder after the Undo", {QStringLiteral("sub/new.jpg")}, "sub/theirs.txt"},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("merge%1/").arg(index++);
        const QString photos = root + QStringLiteral("src/Photos");
        tree.folder(photos);
        for (const QString &name : c.sourceFiles) {
            if (name.endsWith(QLatin1Char('/')))
                tree.folder(photos + QLatin1Char('/') + name);
            else
                tree.file(photos + QLatin1Char('/') + name, name.toUtf8());
        }
        tree.file(root + QStringLiteral("dst/Photos/sub/mine.jpg"), "mine");
        const QStringList before = snapshot(tree.path(root + QStringLiteral("src")));
        prompter->answers = {Answer{ConflictResolution::merge, false}};
        ASSERT_TRUE(move({photos}, root + QStringLiteral("dst")).success);
        ASSERT_FALSE(tree.exists(photos));
        ASSERT_TRUE(manager.undoManager().canUndo());

        undoAndSettle();
        EXPECT_EQ(snapshot(tree.path(root + QStringLiteral("src"))), before);
        EXPECT_EQ(tree.read(root + QStringLiteral("dst/Photos/sub/mine.jpg")), "mine");
        if (c.addedAfterUndo)
            tree.file(photos + QLatin1Char('/') + QLatin1String(c.addedAfterUndo), "theirs");

        redoAndSettle();
        if (c.addedAfterUndo) {
            EXPECT_EQ(snapshot(tree.path(photos)), (QStringList{QStringLiteral("sub/"), QStringLiteral("sub/theirs.txt=theirs")}));
        } else {
            EXPECT_FALSE(tree.exists(photos)) << "the folders the merge removed go again";
            undoAndSettle();
            EXPECT_EQ(snapshot(tree.path(root + QStringLiteral("src"))), before) << "and come back again";
        }
        EXPECT_TRUE(tracker().failedFiles().value().isEmpty());
    }
}

TEST_F(MoveOperationTest, UndoRecreatesOnlyTheFoldersAMergeRemoved)
{
    struct Case
    {
        const char *name;
        bool merge;             // the destination has a Photos folder of its own
        const char *deletedSince; // what the user removed after the move, if anything
        bool comesBack;
        int failures; // the entry, and a merged folder that cannot be made again
    };
    const Case cases[] = {
        {"plain move, its source folder deleted since", false, "src", false, 1},
        {"merged move", true, nullptr, true, 0},
        {"merged move, the folder above the merged one deleted since", true, "src", false, 2},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("case%1/").arg(index++);
        tree.file(root + QStringLiteral("src/Photos/sub/new.jpg"), "new");
        tree.folder(root + QStringLiteral("dst"));
        if (c.merge) {
            tree.file(root + QStringLiteral("dst/Photos/sub/mine.jpg"), "mine");
            prompter->answers = {Answer{ConflictResolution::merge, false}};
        }
        ASSERT_TRUE(move({root + QStringLiteral("src/Photos")}, root + QStringLiteral("dst")).success);
        ASSERT_FALSE(tree.exists(root + QStringLiteral("src/Photos")));
        if (c.deletedSince) {
            ASSERT_TRUE(QDir(tree.path(root + QLatin1String(c.deletedSince))).removeRecursively());
        }
        const qsizetype failuresBefore = tracker().failedFiles().value().size();

        undoAndSettle();

        EXPECT_EQ(tree.exists(root + QStringLiteral("src/Photos/sub/new.jpg")), c.comesBack);
        EXPECT_EQ(tree.exists(root + QStringLiteral("dst/Photos/sub/new.jpg")), !c.comesBack);
        if (c.deletedSince) {
            EXPECT_FALSE(tree.exists(root + QLatin1String(c.deletedSince))) << "a folder the user deleted stays deleted";
        }
        EXPECT_EQ(tracker().failedFiles().value().size() - failuresBefore, c.failures);
    }
}

TEST_F(MoveOperationTest, UndoAcrossVolumesRunsOnTheQueueAndACancelLeavesNothingHalfMoved)
{
    ScratchVolume volume(160 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    tree.file(QStringLiteral("docs/small.txt"), "small");
    writePattern(tree.path(QStringLiteral("docs/large.bin")), 96 * 1024 * 1024);
    const QByteArray large = readFile(tree.path(QStringLiteral("docs/large.bin")));
    Completion moved;
    manager.moveItems(urls({QStringLiteral("docs/small.txt"), QStringLiteral("docs/large.bin")}),
                      QUrl::fromLocalFile(volume.path()), recorder(moved));
    ASSERT_TRUE(waitUntil([&] { return moved.called; }));
    ASSERT_TRUE(moved.success);

    cancelWhenInFlight(tree.path(QStringLiteral("docs/large.bin")));
    const int before = recordedResults;
    manager.undoManager().undo();
    // Undo has returned with the work only begun: its record is running, its redo is in place.
    ASSERT_EQ(tracker().activeOperations().value().size(), 1);
    EXPECT_EQ(tracker().activeOperations().value()[0]->operationType, QStringLiteral("Undo"));
    EXPECT_TRUE(manager.undoManager().canRedo());
    ASSERT_TRUE(waitUntil([&] { return recordedResults > before; }));

    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::cancelled);
    EXPECT_EQ(tree.read(QStringLiteral("docs/small.txt")), "small");
    EXPECT_EQ(readFile(volume.path(QStringLiteral("large.bin"))), large) << "the cancelled item stays whole";
    EXPECT_EQ(QDir(tree.path(QStringLiteral("docs"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("small.txt")})
        << "no partial copy";
    EXPECT_TRUE(tracker().failedFiles().value().isEmpty());

    redoAndSettle(); // covers what came back
    EXPECT_EQ(readFile(volume.path(QStringLiteral("small.txt"))), "small");
    EXPECT_FALSE(tree.exists(QStringLiteral("docs/small.txt")));
}

TEST_F(MoveOperationTest, ARedoChosenWhileItsUndoRunsFollowsItInOrder)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.file(QStringLiteral("src/b"), "b");
    tree.folder(QStringLiteral("one"));
    tree.folder(QStringLiteral("two"));
    ASSERT_TRUE(move({QStringLiteral("src/a")}, QStringLiteral("one")).success);
    ASSERT_TRUE(move({QStringLiteral("src/b")}, QStringLiteral("two")).success);

    // Two undos and a redo before any of them has finished.
    const int before = recordedResults;
    manager.undoManager().undo();
    manager.undoManager().undo();
    manager.undoManager().redo();
    ASSERT_TRUE(waitUntil([&] { return recordedResults == before + 3; }));
    EXPECT_EQ(tree.read(QStringLiteral("one/a")), "a") << "the redo moved a again once its undo had";
    EXPECT_EQ(tree.read(QStringLiteral("src/b")), "b");
    EXPECT_FALSE(tree.exists(QStringLiteral("src/a")));

    redoAndSettle();
    EXPECT_EQ(tree.read(QStringLiteral("two/b")), "b");
    EXPECT_FALSE(manager.undoManager().canRedo());
    undoAndSettle();
    undoAndSettle();
    EXPECT_EQ(tree.read(QStringLiteral("src/a")), "a");
    EXPECT_EQ(tree.read(QStringLiteral("src/b")), "b");
    EXPECT_EQ(sounds.count(QStringLiteral("Volume Mount")), 2 + 6);
}

// Undo and redo steps chosen one right after the other run in that order, each after the run
// before it has ended: a step that depends on what the one before it puts back finds it there.
TEST_F(MoveOperationTest, QuickUndosAndRedosRunOneAfterAnotherInOrder)
{
    constexpr int count = 300;
    const auto files = [&](const QString &folder) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("%1/f%2").arg(folder).arg(i);
        return names;
    };
    const auto makeFiles = [&](const QString &folder) {
        for (const QString &name : files(folder))
            tree.file(name, name.toUtf8());
    };
    struct Case
    {
        const char *name;
        std::function<void(const QString &root)> prepare;
        std::function<void(const QString &root)> steps; // two undoable steps
    };
    const Case cases[] = {
        {"copy into x, then move what was copied from x to y",
         [&](const QString &root) {
             makeFiles(root + QStringLiteral("src"));
             tree.folder(root + QStringLiteral("x"));
             tree.folder(root + QStringLiteral("y"));
         },
         [&](const QString &root) {
             ASSERT_TRUE(copy(files(root + QStringLiteral("src")), root + QStringLiteral("x")).success);
             ASSERT_TRUE(move(files(root + QStringLiteral("x")), root + QStringLiteral("y")).success);
         }},
        {"trash the files of a folder, then move the folder",
         [&](const QString &root) {
             makeFiles(root + QStringLiteral("Docs"));
             tree.folder(root + QStringLiteral("y"));
         },
         [&](const QString &root) {
             bool trashed = false;
             manager.moveItemsToTrash(urls(files(root + QStringLiteral("Docs"))), [&](bool ok) { trashed = ok; });
             ASSERT_TRUE(waitUntil([&] { return trashed; }));
             ASSERT_TRUE(move({root + QStringLiteral("Docs")}, root + QStringLiteral("y")).success);
         }},
        {"rename a folder, then move its files out",
         [&](const QString &root) {
             makeFiles(root + QStringLiteral("Docs"));
             tree.folder(root + QStringLiteral("y"));
         },
         [&](const QString &root) {
             bool renamed = false;
             manager.renameItem(url(root + QStringLiteral("Docs")), QStringLiteral("Papers"), std::nullopt,
                                [&](bool ok, const std::optional<QUrl> &) { renamed = ok; });
             ASSERT_TRUE(renamed);
             ASSERT_TRUE(move(files(root + QStringLiteral("Papers")), root + QStringLiteral("y")).success);
         }},
        {"make a new folder, then move files into it",
         [&](const QString &root) { makeFiles(root + QStringLiteral("src")); },
         [&](const QString &root) {
             bool made = false;
             manager.createNewFolder(url(root + QStringLiteral("N")),
                                     [&](bool ok, const std::optional<QUrl> &) { made = ok; });
             ASSERT_TRUE(waitUntil([&] { return made; }));
             ASSERT_TRUE(move(files(root + QStringLiteral("src")), root + QStringLiteral("N")).success);
         }},
    };
    int index = 0;
    const auto settled = [&](int results) {
        return waitUntil([&] { return recordedResults >= results && tracker().activeOperations().value().isEmpty(); });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("case%1/").arg(index++);
        c.prepare(root);
        const QStringList initial = snapshot(tree.path(root));
        c.steps(root);
        if (HasFatalFailure())
            return;
        const QStringList after = snapshot(tree.path(root));
        const int trashedAfter = QDir(Trash::homeFilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();

        // Two undos at once: the second runs once the first has put everything back.
        int results = recordedResults;
        manager.undoManager().undo();
        manager.undoManager().undo();
        ASSERT_TRUE(settled(results + 2));
        EXPECT_EQ(snapshot(tree.path(root)), initial);
        EXPECT_TRUE(tracker().failedFiles().value().isEmpty());

        // Then redo, redo, undo, undo, redo, redo, all at once.
        results = recordedResults;
        for (int i = 0; i < 2; ++i)
            manager.undoManager().redo();
        for (int i = 0; i < 2; ++i)
            manager.undoManager().undo();
        for (int i = 0; i < 2; ++i)
            manager.undoManager().redo();
        ASSERT_TRUE(settled(results + 6));

        EXPECT_EQ(snapshot(tree.path(root)), after);
        EXPECT_EQ(QDir(Trash::homeFilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), trashedAfter);
        EXPECT_TRUE(tracker().failedFiles().value().isEmpty());
        EXPECT_TRUE(manager.undoManager().canUndo());
        EXPECT_FALSE(manager.undoManager().canRedo());
    }
}

TEST_F(MoveOperationTest, AnUndoThatMovesNothingLeavesNothingToRedo)
{
    tree.file(QStringLiteral("src/a"), "a");
    tree.folder(QStringLiteral("dst"));
    ASSERT_TRUE(move({QStringLiteral("src/a")}, QStringLiteral("dst")).success);
    QFile::remove(tree.path(QStringLiteral("dst/a")));
    sounds.clear();

    undoAndSettle();
    EXPECT_FALSE(manager.undoManager().canRedo());
    EXPECT_FALSE(manager.undoManager().canUndo());
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    ASSERT_EQ(tracker().failedFiles().value().size(), 1);
    EXPECT_EQ(tracker().failedFiles().value()[0].sourceURL, url(QStringLiteral("dst/a")));
    EXPECT_FALSE(tracker().failedFiles().value()[0].canRetry);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(MoveOperationTest, ReplaceMovesTheOldItemToTheTrash)
{
    tree.file(QStringLiteral("src/report.txt"), "new");
    tree.file(QStringLiteral("dst/report.txt"), "old");
    prompter->answers = {Answer{ConflictResolution::replace, false}};
    const Completion done = move({QStringLiteral("src/report.txt")}, QStringLiteral("dst"));
    ASSERT_TRUE(done.success);
    EXPECT_EQ(tree.read(QStringLiteral("dst/report.txt")), "new");
    QDir trash(Trash::homeTrashFolder() + QStringLiteral("/files"));
    EXPECT_EQ(readFile(trash.filePath(QStringLiteral("report.txt"))), "old");
}

struct Pane : QObject, OperationSelectionReceiver
{
    QList<QList<QUrl>> selections;
    void selectItemsAfterOperation(const QList<QUrl> &urls) override { selections << urls; }
};

// A drop selects what it moved in the pane of its view, and forgets the drop-zone records of the
// items that left the drop zone, also when the drag held other items too.
TEST_F(MoveOperationTest, ADropSelectsTheMovedItemsInThePaneOfTheView)
{
    struct Case { const char *name; QStringList dragged; bool allFromZone; QStringList forgotten; };
    const Case cases[] = {
        {"from the drop zone", {QStringLiteral("zone/a")}, true, {QStringLiteral("a")}},
        {"with an item from elsewhere", {QStringLiteral("zone/b"), QStringLiteral("elsewhere/c")}, false, {QStringLiteral("b")}},
        {"from elsewhere only", {QStringLiteral("elsewhere/d")}, false, {}},
    };
    tree.folder(QStringLiteral("dst"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QUrl> fromZone;
        for (const QString &item : c.dragged) {
            tree.file(item, "x");
            if (item.startsWith(QStringLiteral("zone/")))
                fromZone << url(item);
        }
        Pane pane;
        QObject *view = new QObject(&pane);
        QStringList removedRecords;
        manager.setDropZoneRecordRemover([&](const QList<MovedPair> &moved) {
            for (const MovedPair &pair : moved)
                removedRecords << pair.source.fileName();
        });
        manager.moveItemsDroppedOnListView(urls(c.dragged), url(QStringLiteral("dst")), c.allFromZone, fromZone, view);
        ASSERT_TRUE(waitUntil([&] { return !pane.selections.isEmpty(); }));
        QStringList moved;
        for (const QString &item : c.dragged)
            moved << QStringLiteral("dst/") + item.section(QLatin1Char('/'), 1);
        EXPECT_EQ(pane.selections[0], urls(moved));
        EXPECT_EQ(removedRecords, c.forgotten);
    }
}

} // namespace

namespace {

TEST_F(MoveOperationTest, PairsTellWhichItemEachResultCameFromAlsoUnderAnotherName)
{
    tree.file(QStringLiteral("src/a"), "new a");
    tree.file(QStringLiteral("src/b"), "b");
    tree.file(QStringLiteral("dst/a"), "old a");
    prompter->answers = {Answer{ConflictResolution::keepBoth, false}};
    bool called = false;
    QList<MovedPair> pairs;
    manager.moveItemsReportingPairs(urls({QStringLiteral("src/a"), QStringLiteral("src/b")}), url(QStringLiteral("dst")),
                                    [&](bool success, const QList<MovedPair> &results) {
                                        called = true;
                                        EXPECT_TRUE(success);
                                        pairs = results;
                                    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    // The conflicting item is done last, under the name that kept both.
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].source, url(QStringLiteral("src/b")));
    EXPECT_EQ(pairs[0].destination, url(QStringLiteral("dst/b")));
    EXPECT_EQ(pairs[1].source, url(QStringLiteral("src/a")));
    EXPECT_EQ(tree.read(pairs[1].destination.fileName().prepend(QStringLiteral("dst/"))), "new a");
    EXPECT_EQ(tree.read(QStringLiteral("dst/a")), "old a");
}

} // namespace
