#include "ManagerFixture.h"

#include "FileTestUtil.h"
#include "platform/L10n.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace FileTestUtil;

class ItemOperationsTest : public ManagerFixture
{
protected:
    struct ItemDone
    {
        bool called = false;
        bool success = false;
        std::optional<QUrl> url;
    };

    FileOperationManager::ItemCompletion itemRecorder(ItemDone &into)
    {
        return [&into](bool success, const std::optional<QUrl> &url) {
            into.called = true;
            into.success = success;
            into.url = url;
        };
    }

    ItemDone newFolder(const QString &relative)
    {
        ItemDone done;
        manager.createNewFolder(url(relative), itemRecorder(done));
        EXPECT_TRUE(waitUntil([&] { return done.called; }));
        return done;
    }

    ItemDone duplicate(const QString &relative)
    {
        ItemDone done;
        manager.duplicateItems(url(relative), itemRecorder(done));
        EXPECT_TRUE(waitUntil([&] { return done.called; }));
        return done;
    }

    ItemDone alias(const QString &source, const QString &folder)
    {
        ItemDone done;
        manager.makeAliases(url(source), url(folder), itemRecorder(done));
        EXPECT_TRUE(waitUntil([&] { return done.called; }));
        return done;
    }

    bool retry(const FailedFileInfo &row)
    {
        bool called = false;
        bool success = false;
        manager.retryFailedItems(row, [&](bool ok) {
            called = true;
            success = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }, 20000));
        return success;
    }

    QList<FailedFileInfo> failures() { return tracker().failedFiles().value(); }
    QStringList trashed()
    {
        return QDir(Trash::homeFilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(ItemOperationsTest, NewFolderTakesTheFirstFreeNameAndItsUndoLosesNothing)
{
    tree.folder(QStringLiteral("Work/untitled folder"));

    const ItemDone made = newFolder(QStringLiteral("Work/untitled folder"));

    ASSERT_TRUE(made.success);
    EXPECT_EQ(made.url, url(QStringLiteral("Work/untitled folder 1")));
    EXPECT_TRUE(QFileInfo(tree.path(QStringLiteral("Work/untitled folder 1"))).isDir());
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
    EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("menu.newFolder")));

    // The user fills the folder before choosing Undo: the work must survive.
    tree.file(QStringLiteral("Work/untitled folder 1/draft.txt"), "hours of work");
    undoAndSettle();

    EXPECT_FALSE(exists(tree.path(QStringLiteral("Work/untitled folder 1"))));
    EXPECT_EQ(readFile(Trash::homeFilesFolder() + QStringLiteral("/untitled folder 1/draft.txt")), "hours of work");
    EXPECT_EQ(manager.undoManager().redoActionName(), L10n::text(QStringLiteral("menu.newFolder")));
}

TEST_F(ItemOperationsTest, NewFolderInAMissingFolderFails)
{
    const ItemDone made = newFolder(QStringLiteral("Nowhere/untitled folder"));

    EXPECT_FALSE(made.success);
    EXPECT_FALSE(made.url);
    ASSERT_EQ(failures().size(), 1);
    EXPECT_EQ(failures()[0].sourceURL, url(QStringLiteral("Nowhere/untitled folder")));
    EXPECT_EQ(failures()[0].destinationURL, url(QStringLiteral("Nowhere/untitled folder")));
    EXPECT_FALSE(failures()[0].canRetry);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    EXPECT_FALSE(manager.undoManager().canUndo());
}

TEST_F(ItemOperationsTest, OneStepRecordsOfferNoCancel)
{
    QMap<QString, bool> cancellable; // by operation type
    NotificationCenter::shared().addObserver(AppNotification::fileOperationStarted, &observerContext,
                                             [&](const Notification &posted) {
                                                 const auto info = posted.object.value<FileOperationInfoPtr>();
                                                 cancellable[info->operationType] = info->progress->isCancellable();
                                             });
    tree.file(QStringLiteral("a.txt"));
    tree.folder(QStringLiteral("Desk"));
    ASSERT_TRUE(newFolder(QStringLiteral("Desk/untitled folder")).success);
    ASSERT_TRUE(alias(QStringLiteral("a.txt"), QStringLiteral("Desk")).success);
    undoAndSettle(); // puts the alias away: the undo of a copy, a queued step like every undo

    const QString newFolderType = L10n::text(QStringLiteral("menu.newFolder"));
    const QString aliasType = L10n::text(QStringLiteral("fileOp.type.createAlias"));
    const QString undoType = L10n::text(QStringLiteral("menu.undo"));
    EXPECT_EQ(cancellable, (QMap<QString, bool>{{newFolderType, false}, {aliasType, false}, {undoType, true}}));
}

// Whatever created items is undone and redone in turn, any number of times: the undo puts the
// items away (recoverable), the redo brings them back with what was done in them, each step named
// by the operation and its record saying whether it was an undo or a redo.
TEST_F(ItemOperationsTest, CreationsAreUndoneAndRedoneInTurnUnderTheirNames)
{
    struct Case
    {
        const char *name;
        QString actionName;
        std::function<QUrl()> create;
    };
    tree.file(QStringLiteral("src/a.txt"), "a");
    tree.folder(QStringLiteral("Work"));
    const std::vector<Case> cases = {
        {"new folder", L10n::text(QStringLiteral("menu.newFolder")),
         [&] { return *newFolder(QStringLiteral("Work/untitled folder")).url; }},
        {"duplicate", L10n::text(QStringLiteral("common.duplicate")),
         [&] { return *duplicate(QStringLiteral("src/a.txt")).url; }},
        {"alias", L10n::text(QStringLiteral("menu.makeAlias")),
         [&] { return *alias(QStringLiteral("src/a.txt"), QStringLiteral("Work")).url; }},
        {"copy", L10n::text(QStringLiteral("menu.copy")),
         [&] { return copy({QStringLiteral("src/a.txt")}, QStringLiteral("Work")).urls.value(0); }},
    };
    const QString undoType = L10n::text(QStringLiteral("menu.undo"));
    const QString redoType = L10n::text(QStringLiteral("menu.redo"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl made = c.create();
        const QString path = made.toLocalFile();
        ASSERT_TRUE(exists(path));
        EXPECT_EQ(manager.undoManager().undoActionName(), c.actionName);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            undoAndSettle();
            EXPECT_FALSE(exists(path));
            EXPECT_EQ(lastResult().operationType, undoType);
            EXPECT_EQ(manager.undoManager().redoActionName(), c.actionName);

            redoAndSettle();
            EXPECT_TRUE(exists(path));
            EXPECT_EQ(lastResult().operationType, redoType);
            EXPECT_EQ(manager.undoManager().undoActionName(), c.actionName);
            EXPECT_FALSE(manager.undoManager().canRedo());
        }
    }
    EXPECT_TRUE(failures().isEmpty());
}

// New Folder, then its rename: two undos take back the rename and the folder; two redos make
// the folder again and rename it, each under its own name.
TEST_F(ItemOperationsTest, ARenamedNewFolderComesBackRenamedThroughTwoRedos)
{
    tree.folder(QStringLiteral("Work"));
    const QUrl made = *newFolder(QStringLiteral("Work/untitled folder")).url;
    ItemDone renamed;
    manager.renameItem(made, QStringLiteral("Plans"), std::nullopt, itemRecorder(renamed));
    ASSERT_TRUE(renamed.success);
    tree.file(QStringLiteral("Work/Plans/notes.txt"), "notes");

    manager.undoManager().undo(); // the rename, at once
    EXPECT_TRUE(exists(made.toLocalFile()));
    undoAndSettle(); // the folder
    EXPECT_FALSE(exists(made.toLocalFile()));
    EXPECT_EQ(manager.undoManager().redoActionName(), L10n::text(QStringLiteral("menu.newFolder")));

    redoAndSettle();
    EXPECT_TRUE(exists(made.toLocalFile()));
    EXPECT_EQ(manager.undoManager().redoActionName(), L10n::text(QStringLiteral("menu.rename")));
    redoAndSettle();
    EXPECT_EQ(readFile(tree.path(QStringLiteral("Work/Plans/notes.txt"))), "notes");
    EXPECT_EQ(lastResult().operationType, L10n::text(QStringLiteral("menu.redo")));
    EXPECT_FALSE(manager.undoManager().canRedo());
    EXPECT_TRUE(failures().isEmpty());
}

TEST_F(ItemOperationsTest, RenameUndoAndRedoAlternateThreeTimes)
{
    tree.file(QStringLiteral("a.txt"), "a");
    ItemDone done;

    manager.renameItem(url(QStringLiteral("a.txt")), QStringLiteral("b.txt"), std::nullopt, itemRecorder(done));

    ASSERT_TRUE(done.called && done.success); // synchronous
    EXPECT_EQ(done.url, url(QStringLiteral("b.txt")));
    EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("menu.rename")));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        manager.undoManager().undo();
        EXPECT_EQ(readFile(tree.path(QStringLiteral("a.txt"))), "a");
        EXPECT_FALSE(exists(tree.path(QStringLiteral("b.txt"))));
        manager.undoManager().redo();
        EXPECT_EQ(readFile(tree.path(QStringLiteral("b.txt"))), "a");
        EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("menu.rename")));
    }
    EXPECT_TRUE(failures().isEmpty());
}

TEST_F(ItemOperationsTest, RenameRefusesTakenAndInvalidNames)
{
    tree.file(QStringLiteral("a.txt"), "a");
    tree.file(QStringLiteral("taken.txt"), "taken");
    const QString names[] = {QStringLiteral("taken.txt"), QStringLiteral("x/y"), QStringLiteral("."),
                             QStringLiteral(".."), QString(), QStringLiteral("n") + QChar(0)};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        ItemDone done;
        manager.renameItem(url(QStringLiteral("a.txt")), name, std::nullopt, itemRecorder(done));
        EXPECT_TRUE(done.called);
        EXPECT_FALSE(done.success);
        EXPECT_FALSE(failures().last().canRetry);
        EXPECT_FALSE(failures().last().errorMessage.isEmpty());
        EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    }
    EXPECT_EQ(readFile(tree.path(QStringLiteral("a.txt"))), "a");
    EXPECT_EQ(readFile(tree.path(QStringLiteral("taken.txt"))), "taken");
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(manager.undoManager().canUndo());
}

TEST_F(ItemOperationsTest, RenameUnderTheCallersOperationRecordsNothingOfItsOwn)
{
    tree.file(QStringLiteral("a.txt"), "a");
    tree.file(QStringLiteral("b.txt"), "b");
    const QUuid batch = QUuid::createUuid();
    ItemDone done;

    manager.renameItem(url(QStringLiteral("a.txt")), QStringLiteral("b.txt"), batch, itemRecorder(done));

    EXPECT_FALSE(done.success);
    EXPECT_EQ(failures().last().operationID, batch);
    EXPECT_TRUE(tracker().results().value().isEmpty());
}

TEST_F(ItemOperationsTest, AliasesAreAbsoluteLinksAndTheirUndoKeepsTheTarget)
{
    const QString source = tree.file(QStringLiteral("Docs/Report.pdf"), "report");
    tree.folder(QStringLiteral("Desk"));

    const ItemDone first = alias(QStringLiteral("Docs/Report.pdf"), QStringLiteral("Desk"));
    const ItemDone second = alias(QStringLiteral("Docs/Report.pdf"), QStringLiteral("Desk"));

    ASSERT_TRUE(first.success && second.success);
    const QString name = L10n::format(QStringLiteral("fileOp.alias.nameFormat"), {QStringLiteral("Report.pdf")});
    EXPECT_EQ(first.url, url(QStringLiteral("Desk/") + name));
    EXPECT_EQ(second.url, url(QStringLiteral("Desk/") + NameConflicts::numberedName(name, 1)));
    EXPECT_EQ(readLink(first.url->toLocalFile()), QFile::encodeName(source));
    EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("menu.makeAlias")));

    undoAndSettle();

    EXPECT_FALSE(exists(second.url->toLocalFile()));
    EXPECT_EQ(readFile(source), "report");
    EXPECT_TRUE(QFileInfo(Trash::homeFilesFolder() + QLatin1Char('/') + trashed().value(0)).isSymLink());
    EXPECT_EQ(manager.undoManager().redoActionName(), L10n::text(QStringLiteral("menu.makeAlias")));
}

TEST_F(ItemOperationsTest, AliasesOfADropOneUndoForAllAndAFailedItem)
{
    tree.file(QStringLiteral("a.txt"));
    tree.file(QStringLiteral("b.txt"));
    tree.folder(QStringLiteral("Drop"));
    Completion done;
    manager.makeAliasesInFolder(urls({QStringLiteral("a.txt"), QStringLiteral("b.txt")}), url(QStringLiteral("Drop")),
                                recorder(done));
    ASSERT_TRUE(waitUntil([&] { return done.called; }));
    EXPECT_TRUE(done.success);
    EXPECT_EQ(done.urls.size(), 2);
    undoAndSettle();
    EXPECT_TRUE(QDir(tree.path(QStringLiteral("Drop"))).isEmpty());

    Completion failed;
    manager.makeAliasesInFolder(urls({QStringLiteral("a.txt")}), url(QStringLiteral("Missing")), recorder(failed));
    ASSERT_TRUE(waitUntil([&] { return failed.called; }));
    EXPECT_FALSE(failed.success);
    ASSERT_EQ(failures().size(), 1);
    EXPECT_FALSE(failures()[0].canRetry);
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
}

TEST_F(ItemOperationsTest, DuplicateNamesKeepTheExtensionAndUndoSendsTheCopyToTheTrash)
{
    tree.file(QStringLiteral("Report.pdf"), "pdf");
    tree.file(QStringLiteral("Photos/one.jpg"), "1");
    tree.file(QStringLiteral(".profile"), "p");
    const QString copyOf = L10n::text(QStringLiteral("common.copyOfFormat"));
    auto copyName = [&](const QString &base) { return L10n::substitute(copyOf, {base}); };

    const ItemDone first = duplicate(QStringLiteral("Report.pdf"));
    const ItemDone second = duplicate(QStringLiteral("Report.pdf"));
    const ItemDone folder = duplicate(QStringLiteral("Photos"));
    const ItemDone hidden = duplicate(QStringLiteral(".profile"));

    EXPECT_EQ(first.url, url(copyName(QStringLiteral("Report")) + QStringLiteral(".pdf")));
    EXPECT_EQ(second.url, url(NameConflicts::numberedName(copyName(QStringLiteral("Report")) + QStringLiteral(".pdf"), 1)));
    EXPECT_EQ(folder.url, url(copyName(QStringLiteral("Photos"))));
    EXPECT_EQ(hidden.url, url(copyName(QStringLiteral(".profile"))));
    EXPECT_EQ(readFile(folder.url->toLocalFile() + QStringLiteral("/one.jpg")), "1");
    EXPECT_EQ(sounds.count(QStringLiteral("Volume Mount")), 4);
    EXPECT_EQ(manager.undoManager().undoActionName(), L10n::text(QStringLiteral("common.duplicate")));

    undoAndSettle();
    EXPECT_FALSE(exists(hidden.url->toLocalFile()));
    EXPECT_EQ(trashed(), QStringList{QFileInfo(hidden.url->toLocalFile()).fileName()});
}

TEST_F(ItemOperationsTest, FailedDuplicateLeavesNothingAndItsRowRetriesAsACopy)
{
    const QString fifo = tree.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const ItemDone done = duplicate(QStringLiteral("pipe"));

    EXPECT_FALSE(done.success);
    ASSERT_EQ(failures().size(), 1);
    const FailedFileInfo row = failures()[0];
    EXPECT_TRUE(row.canRetry);
    EXPECT_EQ(row.operationType, L10n::text(QStringLiteral("fileOp.type.duplicate")));
    EXPECT_FALSE(exists(row.destinationURL.toLocalFile()));
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::failed);
    EXPECT_FALSE(manager.undoManager().canUndo());

    // Still a special file: the retry fails and its row replaces the old one.
    EXPECT_FALSE(retry(row));
    ASSERT_EQ(failures().size(), 1);
    EXPECT_NE(failures()[0].id, row.id);
    EXPECT_TRUE(failures()[0].canRetry);

    // The user puts a real file there; the retry copies it to the recorded destination.
    ASSERT_TRUE(QFile::remove(fifo));
    tree.file(QStringLiteral("pipe"), "now a file");
    EXPECT_TRUE(retry(failures()[0]));
    EXPECT_TRUE(failures().isEmpty());
    EXPECT_EQ(readFile(row.destinationURL.toLocalFile()), "now a file");
    EXPECT_EQ(readFile(fifo), "now a file");
    EXPECT_EQ(lastResult().outcome, FileOperationOutcome::succeeded);
}

TEST_F(ItemOperationsTest, RetryOfAMoveRowMovesAndNeverReplaces)
{
    tree.file(QStringLiteral("src/a.txt"), "a");
    tree.folder(QStringLiteral("dst"));
    tree.file(QStringLiteral("dst/taken.txt"), "taken");
    auto row = [&](const QString &type, const QString &destination) {
        FailedFileInfo failed{QUuid::createUuid(), QUuid::createUuid(), url(QStringLiteral("src/a.txt")),
                              url(destination), type, QStringLiteral("earlier"), true, QDateTime::currentDateTime()};
        tracker().appendFailure(failed);
        return failed;
    };

    EXPECT_FALSE(retry(row(QStringLiteral("移動"), QStringLiteral("dst/taken.txt"))));
    EXPECT_EQ(readFile(tree.path(QStringLiteral("dst/taken.txt"))), "taken");
    EXPECT_TRUE(exists(tree.path(QStringLiteral("src/a.txt"))));

    EXPECT_TRUE(retry(row(QStringLiteral("Move"), QStringLiteral("dst/a.txt"))));
    EXPECT_FALSE(exists(tree.path(QStringLiteral("src/a.txt"))));
    EXPECT_EQ(readFile(tree.path(QStringLiteral("dst/a.txt"))), "a");

    FailedFileInfo notRetryable = row(QStringLiteral("Move"), QStringLiteral("dst/b.txt"));
    notRetryable.canRetry = false;
    EXPECT_FALSE(retry(notRetryable));
}

TEST(RetryTypeTest, MoveRowsAreKnownInEitherLanguage)
{
    EXPECT_TRUE(FileOperationManager::isMoveOperationType(QStringLiteral("移動")));
    EXPECT_TRUE(FileOperationManager::isMoveOperationType(QStringLiteral("Move")));
    EXPECT_TRUE(FileOperationManager::isMoveOperationType(L10n::text(QStringLiteral("fileOp.type.move"))));
    EXPECT_FALSE(FileOperationManager::isMoveOperationType(L10n::text(QStringLiteral("fileOp.type.copy"))));
    EXPECT_FALSE(FileOperationManager::isMoveOperationType(L10n::text(QStringLiteral("fileOp.type.duplicate"))));
}
