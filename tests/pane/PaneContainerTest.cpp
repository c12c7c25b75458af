#include "PaneFixture.h"

#include "column/ColumnCellView.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
#include "dropzone/DropZoneManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/ui/AppearanceLayerView.h"
#include "pane/OperationResultSelection.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneTabs.h"
#include "panetabs/PaneTabController.h"
#include "pane/PathBarView.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/UserInputMonitor.h"
#include "platform/ui/PreviewView.h"
#include "views/ListItemModel.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"

#include "support/ui/ViewEvents.h"

#include <QAbstractScrollArea>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

namespace {

class PaneContainerTest : public PaneFixture
{
protected:
    // The pane in the column view once its first column lists the folder's four files; null when
    // it does not come.
    ColumnViewController *columnViewListingTheFolder(PaneContainerViewController &pane)
    {
        showMode(pane, ViewMode::column);
        auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
        if (!columns || !waitUntil([&] { return firstColumnRowCount(*columns) == 4; }))
            return nullptr;
        return columns;
    }

    static int firstColumnRowCount(const ColumnViewController &columns)
    {
        return columns.columnViews().isEmpty() ? 0 : columns.columnViews()[0]->itemModel()->rowCount();
    }

    void SetUp() override
    {
        tree.file(QStringLiteral("a.txt"));
        tree.file(QStringLiteral("b.txt"));
        tree.file(QStringLiteral("c.txt"));
        tree.folder(QStringLiteral("folder"));
        tree.file(QStringLiteral("folder/inside.txt"));
    }

    int countPosts(const QString &name, const std::function<void()> &action)
    {
        int posts = 0;
        QObject context;
        NotificationCenter::shared().addObserver(name, &context, [&](const Notification &) { ++posts; });
        action();
        return posts;
    }
};

TEST_F(PaneContainerTest, NewPaneShowsHomeInTheListViewWithItsStripsStacked)
{
    PaneContainerViewController pane;
    pane.resize(600, 400);
    pane.show();
    ASSERT_TRUE(waitUntil([&] { return pane.fileView() != nullptr; }));
    EXPECT_EQ(pane.viewModel()->currentURL(), QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_EQ(pane.fileView()->mode(), ViewMode::list);
    EXPECT_NE(qobject_cast<ListViewController *>(pane.currentViewController()), nullptr);
    EXPECT_FALSE(pane.isActivePane());
    EXPECT_FALSE(pane.activeIndicatorView()->isVisible());

    // Header 3 px below the top, separator, the indicator's kept space, the view, the path bar.
    EXPECT_EQ(pane.paneHeaderView()->geometry(), QRect(0, 3, 600, 26));
    EXPECT_EQ(pane.indicatorBottomBorderView()->geometry(), QRect(0, 29, 600, 1));
    EXPECT_EQ(pane.contentContainerView()->geometry().top(), 33);
    EXPECT_EQ(pane.pathBarView()->geometry(), QRect(0, 376, 600, 24));
    EXPECT_EQ(pane.paneHeaderView()->paneDragSourceID(), pane.paneDragSourceID());
    EXPECT_FALSE(pane.paneHeaderView()->showsBottomBorder());

    PaneContainerViewController other;
    EXPECT_NE(other.paneDragSourceID(), pane.paneDragSourceID());
}

TEST_F(PaneContainerTest, HeaderSettingCollapsesTheHeaderOfEveryPane)
{
    auto left = makePane();
    auto right = makePane(QStringLiteral("folder"), false);
    Settings::shared().setShowPaneHeader(false);
    for (PaneContainerViewController *pane : {left.get(), right.get()}) {
        EXPECT_FALSE(pane->paneHeaderView()->isVisible());
        EXPECT_EQ(pane->indicatorBottomBorderView()->geometry().top(), 0);
        EXPECT_EQ(pane->contentContainerView()->geometry().top(), 4);
    }
    Settings::shared().setShowPaneHeader(true);
    EXPECT_EQ(left->paneHeaderView()->geometry(), QRect(0, 3, 700, 26));
}

TEST_F(PaneContainerTest, ActiveIndicatorFollowsTheActiveStateAndDropZone)
{
    auto pane = makePane({}, false);
    const int contentTop = pane->contentContainerView()->geometry().top();
    owner.activate(pane.get());
    EXPECT_TRUE(pane->activeIndicatorView()->isVisible());
    EXPECT_EQ(pane->contentContainerView()->geometry().top(), contentTop);
    EXPECT_EQ(pane->activeIndicatorView()->layerBackgroundColor(), pane->palette().color(QPalette::Highlight));
    pane->setIsDropZoneMode(true);
    pane->updateActiveIndicator();
    EXPECT_EQ(pane->activeIndicatorView()->layerBackgroundColor(), QColor(255, 149, 0));
    pane->updateHeaderFolderButton(pane->displayedDirectoryURL());
    EXPECT_TRUE(pane->paneHeaderView()->folderTitleOverride().has_value());
}

TEST_F(PaneContainerTest, ClickOnTheHeaderActivatesThePane)
{
    auto left = makePane();
    auto right = makePane(QStringLiteral("folder"), false);
    QTest::mouseClick(right->paneHeaderView(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(owner.active, right.get());
    EXPECT_TRUE(right->activeIndicatorView()->isVisible());
    EXPECT_FALSE(left->activeIndicatorView()->isVisible());
}

// Only the active pane broadcasts its folder: once per published folder and once per published
// active directory (a navigation publishes both).
TEST_F(PaneContainerTest, OnlyTheActivePaneBroadcastsItsFolder)
{
    auto active = makePane();
    auto inactive = makePane({}, false);
    owner.activate(active.get());
    owner.calls.clear();
    for (const auto &[pane, expected] : {std::pair{active.get(), 2}, std::pair{inactive.get(), 0}}) {
        const int posts = countPosts(AppNotification::activePaneURLChanged, [&, pane = pane] {
            pane->viewModel()->navigate(url(QStringLiteral("folder")));
            waitForListing(*pane);
        });
        EXPECT_EQ(posts, expected);
        EXPECT_EQ(pane->pathBarView()->currentURL(), url(QStringLiteral("folder")));
        EXPECT_EQ(pane->paneHeaderView()->folder(), url(QStringLiteral("folder")));
    }
    EXPECT_EQ(owner.count(QStringLiteral("syncSidebarSelection")), 2);

    // An active directory is broadcast too; an absent one is not.
    const int posts = countPosts(AppNotification::activePaneURLChanged, [&] {
        active->viewModel()->setActiveDirectoryURL(url(QStringLiteral("folder")));
        active->viewModel()->setActiveDirectoryURL(QUrl());
        drainEvents();
    });
    EXPECT_EQ(posts, 1);
}

TEST_F(PaneContainerTest, RepeatedViewModeMakesNoViewAndOnlyTheActivePaneAnnouncesASwitch)
{
    auto active = makePane();
    auto inactive = makePane({}, false);
    for (const auto &[pane, expected] : {std::pair{active.get(), 1}, std::pair{inactive.get(), 0}}) {
        QWidget *first = pane->currentViewController();
        int posts = countPosts(AppNotification::activePaneViewModeChanged, [&, pane = pane] {
            pane->viewModel()->changeViewMode(ViewMode::list);
            drainEvents();
        });
        EXPECT_EQ(posts, 0);
        EXPECT_EQ(pane->currentViewController(), first);

        QVariantMap info;
        QObject context;
        NotificationCenter::shared().addObserver(AppNotification::activePaneViewModeChanged, &context,
                                                 [&](const Notification &n) { info = n.userInfo; });
        posts = countPosts(AppNotification::activePaneViewModeChanged, [&, pane = pane] {
            pane->viewModel()->changeViewMode(ViewMode::column);
            drainEvents();
        });
        EXPECT_EQ(posts, expected);
        ASSERT_NE(pane->fileView(), nullptr);
        EXPECT_EQ(pane->fileView()->mode(), ViewMode::column);
        if (expected) {
            EXPECT_EQ(info.value(AppNotification::Key::viewMode).toInt(), 2);
        }
    }
}

TEST_F(PaneContainerTest, GoForwardStepsThroughTheHistory)
{
    auto pane = makePane();
    pane->goForward();
    EXPECT_EQ(pane->viewModel()->currentURL(), url({}));
    pane->viewModel()->navigate(url(QStringLiteral("folder")));
    pane->viewModel()->goBack();
    pane->goForward();
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("folder")));
    EXPECT_EQ(pane->viewModel()->navigationHistory().size(), 2);
}

TEST_F(PaneContainerTest, SelectionReportsFillTheModelAndOnlyThePersonsInputActivates)
{
    auto left = makePane();
    auto right = makePane({}, false);
    owner.activate(left.get());
    const FileItemList items = {listed(*right, QStringLiteral("c.txt")), listed(*right, QStringLiteral("a.txt"))};
    QSignalSpy posted(right->viewModel(), &BrowserViewModel::selectedItemsChanged);

    // A selection made without focus leaves the active pane alone, but the model follows.
    right->selectURLsInCurrentView({url(QStringLiteral("c.txt"))}, false, false);
    EXPECT_EQ(owner.active, left.get());
    EXPECT_EQ(selectedNames(*right), QStringList{QStringLiteral("c.txt")});
    EXPECT_EQ(right->activationSuppression().value(), 0);

    // The window's status bar and menus follow every published selection: a report is published
    // once, whole, however many items it holds (a Select All of a big folder, item by item, kept
    // the window busy for minutes).
    QList<qsizetype> publishedSizes;
    QObject observation;
    NotificationCenter::shared().addObserver(AppNotification::fileSelectionChanged, &observation,
                                             [&](const Notification &note) {
                                                 if (note.sender() == right->viewModel())
                                                     publishedSizes.append(right->viewModel()->selectedItems().size());
                                             });
    // A report alone is no person's doing: whatever made it (a retry, a listing, a job's end), the
    // active pane stays the one the person works in.
    right->fileViewSelectionDidChange(items);
    EXPECT_EQ(owner.active, left.get());
    // In the reported order: "the first selected" is the view's first.
    EXPECT_EQ(selectedNames(*right), (QStringList{QStringLiteral("c.txt"), QStringLiteral("a.txt")}));
    EXPECT_EQ(publishedSizes, QList<qsizetype>{2});
    EXPECT_GE(owner.count(QStringLiteral("selectionDidChange")), 1);

    // An empty report (a click on empty space) clears the selection and is published as well,
    // so the window's status bar stops counting the items that were selected.
    right->fileViewSelectionDidChange({});
    EXPECT_TRUE(right->viewModel()->selectedItems().isEmpty());
    EXPECT_EQ(publishedSizes, (QList<qsizetype>{2, 0}));

    // The view tells of the person's input: it activates the pane whose view the person's press
    // or Tab gave the keys, and no pane whose view does not hold them.
    right->fileViewDidBecomeActive();
    EXPECT_EQ(owner.active, left.get());
    QApplication::setActiveWindow(right.get());
    right->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return right->isFileViewFocused(); }));
    right->fileViewDidBecomeActive();
    EXPECT_EQ(owner.active, right.get());
}

TEST_F(PaneContainerTest, OpeningEntersFoldersExtractsZipsAndAsksBeforePrograms)
{
    tree.file(QStringLiteral("Archive.ZIP"));
    tree.symlink(QStringLiteral("link"), tree.path(QStringLiteral("folder")));
    tree.file(QStringLiteral("run.sh"), "#!/bin/sh\n");
    QFile::setPermissions(tree.path(QStringLiteral("run.sh")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto pane = makePane();

    const int generation = int(pane->operationSelection().userSelectionGeneration());
    pane->openItem(listed(*pane, QStringLiteral("Archive.ZIP")));
    EXPECT_EQ(extractCommands, 1);
    EXPECT_EQ(selectedNames(*pane), QStringList{QStringLiteral("Archive.ZIP")});
    EXPECT_EQ(pane->operationSelection().userSelectionGeneration(), generation);

    openAnswer = false;
    pane->openItem(listed(*pane, QStringLiteral("run.sh")));
    EXPECT_EQ(openQuestions, QStringList{QStringLiteral("run.sh")});

    pane->navigateIntoItem(listed(*pane, QStringLiteral("a.txt")));
    EXPECT_EQ(pane->viewModel()->currentURL(), url({}));
    EXPECT_EQ(pane->operationSelection().userSelectionGeneration(), generation + 1);

    pane->openItem(listed(*pane, QStringLiteral("link")));
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("folder")));
}

// Inline rename: the name is used as typed, or refused.
TEST_F(PaneContainerTest, CommitInlineRenameRenamesOrSelectsTheItemAgain)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString expectedSelected;
        QStringList expectedFiles; // among a.txt, b.txt and the new name
        bool problem;
    };
    const QList<Case> cases = {
        {"own name", QStringLiteral("a.txt"), QStringLiteral("a.txt"), {QStringLiteral("a.txt")}, false},
        {"padded", QStringLiteral("  a.txt \n"), QStringLiteral("a.txt"), {QStringLiteral("a.txt")}, false},
        {"blanks", QStringLiteral("   "), QStringLiteral("a.txt"), {QStringLiteral("a.txt")}, false},
        {"slash", QStringLiteral("a/b"), QStringLiteral("a.txt"), {QStringLiteral("a.txt")}, true},
        {"dot", QStringLiteral("."), QStringLiteral("a.txt"), {QStringLiteral("a.txt")}, true},
        {"dot dot", QStringLiteral(".."), QStringLiteral("a.txt"), {QStringLiteral("a.txt")}, true},
        {"taken meanwhile", QStringLiteral("b.txt"), QStringLiteral("a.txt"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")}, false},
        {"success", QStringLiteral(" new name.txt "), QStringLiteral("new name.txt"), {QStringLiteral("new name.txt")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempTree folder;
        folder.file(QStringLiteral("a.txt"), "a");
        folder.file(QStringLiteral("b.txt"), "b");
        nameProblems.clear();
        auto pane = std::make_unique<PaneContainerViewController>(QUrl::fromLocalFile(folder.root()), environment());
        pane->resize(700, 500);
        pane->show();
        waitForListing(*pane);
        FileItemPtr item;
        for (const FileItemPtr &each : pane->viewModel()->items())
            if (each->name() == QStringLiteral("a.txt"))
                item = each;
        ASSERT_TRUE(item);
        pane->commitInlineRename(item, c.typed);
        EXPECT_EQ(nameProblems.size(), c.problem ? 1 : 0);
        EXPECT_TRUE(waitUntil([&] {
            time.advance(0);
            return selectedNames(*pane) == QStringList{c.expectedSelected};
        }))
            << selectedNames(*pane).join(u',').toStdString();
        for (const QString &name : c.expectedFiles)
            EXPECT_TRUE(folder.exists(name)) << name.toStdString();
        EXPECT_EQ(folder.read(c.expectedFiles.contains(QStringLiteral("a.txt")) ? QStringLiteral("a.txt")
                                                                                : c.expectedFiles.first()),
                  "a");
        EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files).size(), 2);
    }
}

// A drop-zone origin record follows a rename only for an item that lies in the drop-zone folder.
TEST_F(PaneContainerTest, RenameMovesTheDropZoneOriginOnlyForItemsInTheDropZoneFolder)
{
    tree.file(QStringLiteral("DropZone/a.txt"));
    tree.file(QStringLiteral("elsewhere/a.txt"));
    DropZoneManager dropZone(tree.path(QStringLiteral("DropZone")));
    DropZoneManager::Metadata metadata;
    metadata.files.insert(QStringLiteral("a.txt"), {tree.path(QStringLiteral("origin")), QDateTime::currentDateTime(),
                                                   DropZoneManager::FileOperation::Move});
    struct Case
    {
        const char *name;
        QString folder;
        bool paneInDropZoneMode;
        QString recordAfter;
    };
    for (const Case &c : {Case{"outside, pane flagged", QStringLiteral("elsewhere"), true, QStringLiteral("a.txt")},
                          Case{"inside, pane not flagged", QStringLiteral("DropZone"), false, QStringLiteral("renamed.txt")}}) {
        SCOPED_TRACE(c.name);
        dropZone.setMetadata(metadata);
        PaneEnvironment env = environment();
        env.dropZone = &dropZone;
        PaneContainerViewController pane(url(c.folder), env);
        waitForListing(pane);
        pane.setIsDropZoneMode(c.paneInDropZoneMode);
        pane.commitInlineRename(listed(pane, c.folder + QStringLiteral("/a.txt")), QStringLiteral("renamed.txt"));
        EXPECT_EQ(dropZone.metadata().files.keys(), QStringList{c.recordAfter});
    }
}

TEST_F(PaneContainerTest, SelectItemsAfterOperationSelectsNewFilesInTheListOnceListed)
{
    auto pane = makePane();
    tree.file(QStringLiteral("new one.txt"));
    tree.file(QStringLiteral("new two.txt"));
    pane->selectItemsAfterOperation({url(QStringLiteral("new two.txt")), url(QStringLiteral("new one.txt")),
                                     url(QStringLiteral("new two.txt"))});
    ASSERT_TRUE(waitUntil([&] { return listed(*pane, QStringLiteral("new two.txt")) != nullptr; }));
    drainEvents();
    time.advance(80);
    EXPECT_EQ(selectedNames(*pane), (QStringList{QStringLiteral("new one.txt"), QStringLiteral("new two.txt")}));
}

TEST_F(PaneContainerTest, MakeAliasMakesOneAliasOfTheFirstSelectedAndSelectsIt)
{
    auto pane = makePane();
    pane->fileViewSelectionDidChange({listed(*pane, QStringLiteral("b.txt")), listed(*pane, QStringLiteral("a.txt")),
                                      listed(*pane, QStringLiteral("c.txt"))});
    pane->makeAliasForSelection();
    ASSERT_TRUE(waitUntil([&] { return QDir(tree.root()).entryList(QDir::System | QDir::Files).size() == 4; }));
    const QStringList entries = QDir(tree.root()).entryList(QDir::System | QDir::Files);
    QString alias;
    for (const QString &entry : entries)
        if (QFileInfo(tree.path(entry)).isSymLink())
            alias = entry;
    ASSERT_FALSE(alias.isEmpty());
    EXPECT_EQ(QFileInfo(tree.path(alias)).symLinkTarget(), tree.path(QStringLiteral("b.txt")));
    ASSERT_TRUE(waitUntil([&] { return listed(*pane, alias) != nullptr; }));
    drainEvents();
    time.advance(80);
    EXPECT_EQ(selectedNames(*pane), QStringList{alias});

    PaneContainerViewController empty(url(QStringLiteral("folder")), environment());
    waitForListing(empty);
    empty.makeAliasForSelection();
    drainEvents();
    EXPECT_EQ(QDir(tree.path(QStringLiteral("folder"))).entryList(QDir::Files | QDir::System).size(), 1);
}

TEST_F(PaneContainerTest, TagChangesRedrawAndDeactivationCancelsRenamesInEveryPane)
{
    auto left = makePane();
    auto right = makePane({}, false);
    std::vector<std::unique_ptr<QSignalSpy>> redraws;
    for (PaneContainerViewController *pane : {left.get(), right.get()}) {
        auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
        redraws.push_back(std::make_unique<QSignalSpy>(list->itemModel(), &QAbstractItemModel::dataChanged));
        // A name is edited only in an active pane: each pane is marked so (no window here
        // keeps it to one) for every pane's handler to have a rename to end.
        pane->setIsActivePane(true);
        pane->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, true, false);
        pane->beginInlineRename();
        ASSERT_TRUE(list->outlineView()->isEditingName());
    }
    NotificationCenter::shared().post(AppNotification::tagsChanged);
    for (const auto &spy : redraws)
        EXPECT_GT(spy->count(), 0);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    for (PaneContainerViewController *pane : {left.get(), right.get()}) {
        auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
        EXPECT_FALSE(list->outlineView()->isEditingName());
    }
    EXPECT_TRUE(tree.exists(QStringLiteral("a.txt")));
}

// Keys the pane answers itself, and the preview panel that only the active pane drives.
TEST_F(PaneContainerTest, KeysAndPreviewPanelControl)
{
    // Where the window's keys are when the key comes.
    enum class Keys { inFileView, nowhere, onPreviewTagBall, onColumnViewItself };
    struct Case
    {
        const char *name;
        bool selection;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool panelShown;
        bool editing;
        int deletes;
        bool accepted;
        Keys keys = Keys::inFileView;
    };
    const QList<Case> cases = {
        {"space with a selection", true, Qt::Key_Space, Qt::NoModifier, true, false, 0, true},
        {"space without one", false, Qt::Key_Space, Qt::NoModifier, false, false, 0, true},
        {"return renames", true, Qt::Key_Return, Qt::NoModifier, false, true, 0, true},
        {"enter renames", true, Qt::Key_Enter, Qt::KeypadModifier, false, true, 0, true},
        {"return without a selection", false, Qt::Key_Return, Qt::NoModifier, false, false, 0, true},
        {"ctrl+backspace deletes", true, Qt::Key_Backspace, Qt::ControlModifier, false, false, 1, true},
        {"backspace passes on", true, Qt::Key_Backspace, Qt::NoModifier, false, false, 0, false},
        {"delete from the file view deletes", true, Qt::Key_Delete, Qt::NoModifier, false, false, 1, true},
        {"shift+delete passes on", true, Qt::Key_Delete, Qt::ShiftModifier, false, false, 0, false},
        // From the pane's other controls (its path bar, its tab pills) Delete means nothing.
        {"delete from elsewhere passes on", true, Qt::Key_Delete, Qt::NoModifier, false, false, 0, false, Keys::nowhere},
        // Nor from the view's own controls: a tag ball of the column preview is a button.
        {"delete on a preview tag ball passes on", true, Qt::Key_Delete, Qt::NoModifier, false, false, 0, false,
         Keys::onPreviewTagBall},
        // The column view holds the keys itself while it rebuilds its columns: they are its items'.
        {"delete while the column view holds the keys deletes", true, Qt::Key_Delete, Qt::NoModifier, false, false, 1,
         true, Keys::onColumnViewItself},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel.orderOut();
        deleteCommands = 0;
        auto pane = makePane();
        if (c.keys == Keys::onPreviewTagBall) {
            ColumnViewController *columns = columnViewListingTheFolder(*pane);
            ASSERT_NE(columns, nullptr);
            pane->fileView()->selectItems({url(QStringLiteral("a.txt"))}, true, false);
            ASSERT_TRUE(waitUntil([&] {
                return columns->previewView() && !columns->previewView()->isReadingItemDetails()
                       && !columns->previewView()->keyboardControls().isEmpty();
            }));
            columns->previewView()->keyboardControls().constFirst()->setFocus();
        } else if (c.keys == Keys::onColumnViewItself) {
            ColumnViewController *columns = columnViewListingTheFolder(*pane);
            ASSERT_NE(columns, nullptr);
            pane->fileView()->selectItems({url(QStringLiteral("a.txt"))}, true, false);
            columns->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == columns; }));
        } else if (c.selection) {
            pane->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, true, false);
        }
        drainEvents();
        if (c.keys == Keys::nowhere && QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        if (c.selection) {
            ASSERT_EQ(pane->isFileViewFocused(), c.keys != Keys::nowhere);
        }
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        press.setAccepted(false);
        QCoreApplication::sendEvent(pane.get(), &press);
        EXPECT_EQ(press.isAccepted(), c.accepted);
        EXPECT_EQ(panel.isVisible(), c.panelShown);
        if (auto *list = qobject_cast<ListViewController *>(pane->currentViewController())) {
            EXPECT_EQ(list->outlineView()->isEditingName(), c.editing);
        }
        EXPECT_EQ(deleteCommands, c.deletes);
        EXPECT_TRUE(tree.exists(QStringLiteral("a.txt")));
        owner.panes.clear();
    }
}

TEST_F(PaneContainerTest, PreviewPanelIsDrivenByTheActivePaneOnly)
{
    tree.symlink(QStringLiteral("to-b"), tree.path(QStringLiteral("b.txt")));
    tree.symlink(QStringLiteral("dangling"), tree.path(QStringLiteral("missing.txt")));
    auto active = makePane();
    auto inactive = makePane({}, false);
    owner.activate(active.get());

    EXPECT_TRUE(active->acceptsPreviewPanelControl(panel));
    EXPECT_FALSE(inactive->acceptsPreviewPanelControl(panel));
    inactive->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, false, false);
    inactive->toggleQuickLook();
    EXPECT_EQ(panel.currentController(), nullptr);
    panel.orderOut();

    active->fileViewSelectionDidChange({listed(*active, QStringLiteral("a.txt")), listed(*active, QStringLiteral("to-b")),
                                        listed(*active, QStringLiteral("dangling"))});
    active->toggleQuickLook();
    ASSERT_EQ(panel.currentController(), static_cast<PreviewPanelController *>(active.get()));
    EXPECT_EQ(active->numberOfPreviewItems(panel), 3);
    EXPECT_EQ(active->previewItemAt(panel, 0), url(QStringLiteral("a.txt")));
    EXPECT_EQ(active->previewItemAt(panel, 1), url(QStringLiteral("b.txt")));
    EXPECT_EQ(active->previewItemAt(panel, 2), url(QStringLiteral("dangling")));
    EXPECT_EQ(active->previewItemAt(panel, 3), std::nullopt);

    // Keys pressed in the panel reach the window's focus widget; other events are not forwarded.
    auto *list = qobject_cast<ListViewController *>(active->currentViewController());
    active->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, true, false);
    list->outlineView()->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(active->previewPanelHandleKeyEvent(panel, down));
    EXPECT_EQ(selectedNames(*active), QStringList{QStringLiteral("b.txt")});
    EXPECT_EQ(panel.shownItem(), url(QStringLiteral("b.txt")));
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(active->previewPanelHandleKeyEvent(panel, other));

    // Escape closes the panel, as preview windows close on this desktop; the pane sees no key.
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(selectedNames(*active), QStringList{QStringLiteral("b.txt")});
    active->toggleQuickLook();
    EXPECT_TRUE(panel.isVisible());

    active->toggleQuickLook();
    EXPECT_FALSE(panel.isVisible());
}

// However the panel is closed — the pane's Space, Escape in the panel, the panel's close button —
// it lets go of the pane, and the column view's inline preview comes back. Open, it follows the
// pane that becomes active and previews that pane's selection.
TEST_F(PaneContainerTest, ThePreviewPanelLetsGoWhenClosedAndFollowsTheActivePane)
{
    auto left = makePane();
    auto right = makePane({}, false);
    left->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return left->fileView() && left->fileView()->mode() == ViewMode::column; }));
    auto *columns = qobject_cast<ColumnViewController *>(left->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !columns->columnURLs().isEmpty(); }));
    left->fileViewSelectionDidChange({listed(*left, QStringLiteral("a.txt"))});

    struct Closing
    {
        const char *how;
        std::function<void()> close;
    };
    const Closing closings[] = {
        {"Space in the pane", [&] { left->toggleQuickLook(); }},
        {"Escape in the panel", [&] { QTest::keyClick(&panel, Qt::Key_Escape); }},
        {"the panel's close button", [&] { panel.close(); }},
    };
    for (const Closing &closing : closings) {
        SCOPED_TRACE(closing.how);
        left->toggleQuickLook();
        ASSERT_TRUE(panel.isVisible());
        EXPECT_TRUE(columns->isInlinePreviewSuspendedByQuickLook());
        closing.close();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(panel.currentController(), nullptr);
        EXPECT_FALSE(columns->isInlinePreviewSuspendedByQuickLook());
    }

    right->viewModel()->replaceSelection({listed(*right, QStringLiteral("b.txt"))});
    ASSERT_TRUE(left->isActivePane());
    left->toggleQuickLook();
    ASSERT_EQ(panel.shownItem(), url(QStringLiteral("a.txt")));
    owner.activate(right.get());
    EXPECT_EQ(panel.currentController(), static_cast<PreviewPanelController *>(right.get()));
    EXPECT_EQ(panel.shownItem(), url(QStringLiteral("b.txt")));
    EXPECT_FALSE(columns->isInlinePreviewSuspendedByQuickLook()) << "the pane let go resumes its inline preview";
    right->toggleQuickLook();
    EXPECT_FALSE(panel.isVisible());
}

// A text or PDF in the panel leaves the keys to the pane: a click into the page (to read or
// scroll it) does not take the keyboard, so the arrows pressed in the panel still move through
// the files, and Escape in the window closes the panel the pane drives.
TEST_F(PaneContainerTest, PreviewOfTextOrPdfLeavesTheKeysToThePane)
{
    tree.folder(QStringLiteral("pages"));
    tree.file(QStringLiteral("pages/1.txt"), "first\nsecond\nthird\n");
    {
        QPdfWriter writer(tree.path(QStringLiteral("pages/2.pdf")));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Hello"));
    }
    tree.file(QStringLiteral("pages/3.txt"), "last\n");
    struct Case
    {
        const char *shown;
        PreviewView::Kind kind;
        const char *next;
    };
    const QList<Case> cases = {
        {"pages/1.txt", PreviewView::Kind::text, "2.pdf"},
        {"pages/2.pdf", PreviewView::Kind::pdf, "3.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        auto pane = makePane(QStringLiteral("pages"));
        auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
        pane->selectURLsInCurrentView({url(QString::fromLatin1(c.shown))}, true, false);
        list->outlineView()->setFocus();
        QSignalSpy ready(panel.previewView(), &PreviewView::previewReady);
        pane->toggleQuickLook();
        ASSERT_TRUE(waitUntil([&] { return ready.count() > 0; }));
        ASSERT_EQ(panel.previewView()->kind(), c.kind);

        QWidget *page = c.kind == PreviewView::Kind::text
                            ? static_cast<QWidget *>(panel.previewView()->findChild<QPlainTextEdit *>())
                            : panel.previewView()->findChild<QPdfView *>();
        QTest::mouseClick(qobject_cast<QAbstractScrollArea *>(page)->viewport(), Qt::LeftButton);
        QTest::keyClick(panel.focusWidget() ? panel.focusWidget() : &panel, Qt::Key_Down);
        EXPECT_EQ(selectedNames(*pane), QStringList{QString::fromLatin1(c.next)});
        EXPECT_EQ(panel.shownItem(), url(QStringLiteral("pages/") + QString::fromLatin1(c.next)));

        QTest::keyClick(list->outlineView(), Qt::Key_Escape);
        EXPECT_FALSE(panel.isVisible());
        owner.panes.clear();
    }
}

} // namespace

namespace {

// Whether the icon view's grid shows the item at the path of the tree: the pane's selection
// attempts select among the grid's rows, which follow the pane's listing a turn later.
bool iconViewShows(PaneContainerViewController &pane, const QUrl &url)
{
    auto *icons = qobject_cast<IconViewController *>(pane.currentViewController());
    if (!icons)
        return false;
    for (const FileItemPtr &item : icons->itemModel()->items())
        if (item->url() == url)
            return true;
    return false;
}

TEST_F(PaneContainerTest, IconViewSelectsResultsInItsFolderAndArchiveResults)
{
    auto pane = makePane();
    pane->viewModel()->changeViewMode(ViewMode::icon);
    ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == ViewMode::icon; }));
    EXPECT_NE(qobject_cast<IconViewController *>(pane->currentViewController()), nullptr);
    drainEvents();

    // The retries run on fake time: it moves only once the grid shows the result, so a slow
    // listing cannot use up every retry first, whatever the machine's speed.
    const auto selectsOnceShown = [&](const QString &relative, int retryMs) {
        const QString name = relative.section(QLatin1Char('/'), -1);
        return waitUntil([&] {
            if (iconViewShows(*pane, url(relative)))
                time.advance(retryMs);
            return selectedNames(*pane) == QStringList{name};
        });
    };

    tree.file(QStringLiteral("pasted.txt"));
    pane->selectItemsAfterOperation({url(QStringLiteral("pasted.txt"))});
    EXPECT_TRUE(selectsOnceShown(QStringLiteral("pasted.txt"), 60));

    tree.file(QStringLiteral("made.zip"));
    pane->selectArchiveResult(url(QStringLiteral("made.zip")));
    EXPECT_TRUE(selectsOnceShown(QStringLiteral("made.zip"), OperationResultSelection::kArchiveRetryMs));

    // Results elsewhere: the pane shows their folder.
    pane->selectItemsAfterOperation({url(QStringLiteral("folder/inside.txt"))});
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("folder")));
    EXPECT_TRUE(selectsOnceShown(QStringLiteral("folder/inside.txt"), 60));
}

} // namespace

namespace {

// Whether a folder of origin exists may hang on a dead mount: the count is made on a worker and
// applied only while the pane still shows the drop zone.
TEST_F(PaneContainerTest, DropZoneOrphansAreCountedOffTheWindowThreadAndAppliedOnlyWhileCurrent)
{
    tree.file(QStringLiteral("DropZone/a.txt"));
    tree.file(QStringLiteral("DropZone/b.txt"));
    DropZoneManager dropZone(tree.path(QStringLiteral("DropZone")));
    DropZoneManager::Metadata metadata;
    metadata.files.insert(QStringLiteral("a.txt"), {tree.path(QStringLiteral("gone/a.txt")), QDateTime::currentDateTime(),
                                                   DropZoneManager::FileOperation::Move});
    metadata.files.insert(QStringLiteral("b.txt"), {tree.path(QStringLiteral("folder/b.txt")), QDateTime::currentDateTime(),
                                                   DropZoneManager::FileOperation::Move});
    dropZone.setMetadata(metadata);
    dropZone.saveMetadata();
    PaneEnvironment env = environment();
    env.dropZone = &dropZone;

    for (const bool leaveBeforeTheAnswer : {false, true}) {
        SCOPED_TRACE(leaveBeforeTheAnswer);
        PaneContainerViewController pane(url(QStringLiteral("DropZone")), env);
        waitForListing(pane);
        pane.setIsDropZoneMode(true);
        pane.reloadContents();
        EXPECT_EQ(pane.dropZoneOrphanCount(), std::nullopt);
        if (leaveBeforeTheAnswer)
            pane.setIsDropZoneMode(false);
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        EXPECT_EQ(pane.dropZoneOrphanCount(), leaveBeforeTheAnswer ? std::nullopt : std::optional(1));
        if (!leaveBeforeTheAnswer) {
            EXPECT_EQ(dropZone.cachedOrphanedFiles(), QSet<QString>{QStringLiteral("a.txt")});
        }
    }
}

} // namespace

namespace {

// Keys the list view leaves alone travel on to the pane.
TEST_F(PaneContainerTest, KeysTheViewPassesOnReachThePane)
{
    auto pane = makePane();
    auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
    pane->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, true, false);
    QTest::keyClick(list->outlineView(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(deleteCommands, 1);
    QTest::keyClick(list->outlineView(), Qt::Key_Backspace);
    EXPECT_EQ(deleteCommands, 1);
    QTest::keyClick(list->outlineView(), Qt::Key_Space);
    EXPECT_TRUE(panel.isVisible());
    QTest::keyClick(list->outlineView(), Qt::Key_Space);
    EXPECT_FALSE(panel.isVisible());
}

} // namespace

namespace {

TEST_F(PaneContainerTest, EffectiveFolderIsTheNormalViewsRootAndTheDisplayedOneTheActiveDirectory)
{
    auto pane = makePane();
    pane->viewModel()->setActiveDirectoryURL(url(QStringLiteral("folder")));
    EXPECT_EQ(pane->effectiveDirectoryURL(), url({}));
    EXPECT_EQ(pane->displayedDirectoryURL(), url(QStringLiteral("folder")));

    pane->setIsDropZoneMode(true);
    EXPECT_EQ(pane->effectiveDirectoryURL(), url({}));
    pane->setSavedNormalURL(url(QStringLiteral("folder")));
    EXPECT_EQ(pane->effectiveDirectoryURL(), url(QStringLiteral("folder")));

    // In drop-zone mode the view stays what it is, whatever the model's mode.
    QWidget *view = pane->currentViewController();
    pane->viewModel()->changeViewMode(ViewMode::icon);
    drainEvents();
    EXPECT_EQ(pane->currentViewController(), view);
}

} // namespace

namespace {

// In column view the chain starts again at every new folder, and the path bar and the folder
// button follow the active directory rather than the chain's root.
TEST_F(PaneContainerTest, ColumnViewFollowsTheFolderAndThePathBarFollowsTheActiveDirectory)
{
    auto pane = makePane();
    pane->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == ViewMode::column; }));
    auto *columns = qobject_cast<ColumnViewController *>(pane->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !columns->columnURLs().isEmpty(); }));
    EXPECT_EQ(columns->columnURLs().first(), url({}));

    pane->viewModel()->navigate(url(QStringLiteral("folder")));
    EXPECT_TRUE(waitUntil([&] {
        return !columns->columnURLs().isEmpty() && columns->columnURLs().first() == url(QStringLiteral("folder"));
    }));

    tree.folder(QStringLiteral("folder/deeper"));
    pane->viewModel()->setActiveDirectoryURL(url(QStringLiteral("folder/deeper")));
    drainEvents();
    EXPECT_EQ(pane->pathBarView()->currentURL(), url(QStringLiteral("folder/deeper")));
    EXPECT_EQ(pane->paneHeaderView()->folder(), url(QStringLiteral("folder/deeper")));
    EXPECT_EQ(pane->effectiveDirectoryURL(), url(QStringLiteral("folder")));
}

} // namespace

namespace {

// A pane tab in column view comes back from memory: the same columns, rows and selection, without
// listing its folders during the switch, which reads them again after it; and Return in a column
// starts renaming, as in the other views.
TEST_F(PaneContainerTest, ColumnViewTabsComeBackFromMemoryAndReturnRenames)
{
    tree.file(QStringLiteral("folder/inside.txt"), "i");
    tree.folder(QStringLiteral("other"));
    auto pane = makePane();
    pane->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return pane->fileView() && pane->fileView()->mode() == ViewMode::column; }));
    auto *columns = qobject_cast<ColumnViewController *>(pane->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() > 0; }));
    pane->fileView()->selectItems({url(QStringLiteral("folder"))}, true, false);
    ASSERT_TRUE(waitUntil([&] {
        return columns->columnViews().size() == 2 && columns->columnViews()[1]->itemModel()->rowCount() == 1;
    }));
    pane->fileView()->selectItems({url(QStringLiteral("folder/inside.txt"))}, true, false);
    drainEvents();
    ASSERT_NE(columns->previewView(), nullptr);

    PaneTabController &tabs = pane->paneTabs().controller();
    const QString first = *tabs.activePaneTabID();
    tabs.newPaneTab();
    drainEvents();
    time.advance(7000);
    drainEvents();
    ASSERT_NE(*tabs.activePaneTabID(), first);
    pane->fileView()->selectItems({url(QStringLiteral("other"))}, true, false);
    ASSERT_TRUE(waitUntil([&] { return columns->columnURLs().value(1) == url(QStringLiteral("other")); }));

    tree.file(QStringLiteral("folder/later.txt"), "l");
    tabs.selectPaneTab(first);
    // The columns come from memory, with the rows they had: the switch lists nothing.
    ASSERT_EQ(columns->columnURLs().size(), 2);
    EXPECT_EQ(columns->columnURLs()[1], url(QStringLiteral("folder")));
    EXPECT_EQ(columns->columnViews()[1]->items().size(), 1);
    // Then the folders are read again: the new file comes, the selection stays.
    ASSERT_TRUE(waitUntil([&] { return columns->columnViews().value(1) && columns->columnViews()[1]->itemModel()->rowCount() == 2; }));
    drainEvents();
    ASSERT_EQ(columns->columnViews().size(), 2);
    EXPECT_EQ(columns->columnViews()[1]->selectedItems().value(0)->name(), QStringLiteral("inside.txt"));

    // Return renames the selected row.
    columns->columnViews()[1]->tableView()->setFocus();
    QTest::keyClick(columns->columnViews()[1]->tableView(), Qt::Key_Return);
    EXPECT_TRUE(columns->columnViews()[1]->isEditingName());
}

} // namespace

namespace {

// The pane puts its selections into the column view: a selection made for an inactive pane leaves
// the active pane where it is; results of operations open their folder's column; a new item is
// renamed in place, and the committed name reaches the disk.
// The program opens the name editor of an item it made while a popup holds the keys (the
// progress popover, the keys on a job's button): in every view the editor waits, and once the
// popup has closed it opens in the acting pane's view and takes the keys. Opened at once, it was
// drawn with the keys while Qt sent every key to the popup.
TEST_F(PaneContainerTest, ANewItemsNameEditorWaitsForAnOpenPopupToClose)
{
    auto pane = makePane();
    pane->activateWindow();
    const auto editorIn = [](QWidget *view) {
        for (QLineEdit *editor : view->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return static_cast<QLineEdit *>(nullptr);
    };
    const auto shows = [&](const QString &name) {
        QWidget *view = pane->currentViewController();
        if (auto *columns = qobject_cast<ColumnViewController *>(view)) {
            if (columns->columnViews().isEmpty())
                return false;
            for (const FileItemPtr &item : columns->columnViews().constFirst()->itemModel()->items()) {
                if (item->name() == name)
                    return true;
            }
            return false;
        }
        return listed(*pane, name) != nullptr;
    };
    for (const ViewMode mode : {ViewMode::list, ViewMode::column, ViewMode::icon}) {
        SCOPED_TRACE(testing::Message() << "view mode " << int(mode));
        showMode(*pane, mode);
        pane->focusFileView();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() && pane->isAncestorOf(QApplication::focusWidget()); }));
        const QString name = QStringLiteral("made-%1.txt").arg(int(mode));
        tree.file(name);
        reloadAndWait(*pane);
        ASSERT_TRUE(waitUntil([&] {
            time.advance(50);
            return shows(name);
        }));
        QFrame popup(pane.get(), Qt::Popup);
        auto *button = new QPushButton(QStringLiteral("x"), &popup);
        popup.resize(80, 40);
        popup.show();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == &popup && QApplication::focusWidget() == button; }));

        pane->fileView()->selectItemAndBeginRename(url(name));
        for (int step = 0; step < 5; ++step) {
            time.advance(100);
            drainEvents();
        }
        EXPECT_EQ(QApplication::focusWidget(), button) << "the popup lost the keys";
        EXPECT_EQ(editorIn(pane->currentViewController()), nullptr) << "the editor opened behind the popup";

        popup.close();
        EXPECT_TRUE(waitUntil([&] {
            time.advance(100);
            QLineEdit *editor = editorIn(pane->currentViewController());
            return editor && QApplication::focusWidget() == editor;
        })) << "the editor did not open with the keys once the popup closed";
        pane->fileView()->cancelInlineRename();
        drainEvents();
    }
}

TEST_F(PaneContainerTest, ColumnViewTakesThePaneSelectionsAndRenames)
{
    auto left = makePane();
    auto right = makePane({}, false);
    owner.activate(left.get());
    right->viewModel()->changeViewMode(ViewMode::column);
    ASSERT_TRUE(waitUntil([&] { return right->fileView() && right->fileView()->mode() == ViewMode::column; }));
    auto *columns = qobject_cast<ColumnViewController *>(right->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() == 4; }));

    right->selectURLsInCurrentView({url(QStringLiteral("b.txt"))}, false, false);
    drainEvents();
    time.advance(500);
    drainEvents();
    EXPECT_EQ(owner.active, left.get());
    EXPECT_FALSE(right->isActivePane());
    EXPECT_EQ(selectedNames(*right), QStringList{QStringLiteral("b.txt")});
    ASSERT_NE(columns->previewView(), nullptr);
    EXPECT_EQ(columns->previewView()->currentItem()->name(), QStringLiteral("b.txt"));

    owner.activate(right.get());
    tree.file(QStringLiteral("folder/made.txt"));
    right->selectItemsAfterOperation({url(QStringLiteral("folder/made.txt"))});
    EXPECT_TRUE(waitUntil([&] {
        time.advance(60);
        return columns->columnViews().size() == 2 && selectedNames(*right) == QStringList{QStringLiteral("made.txt")};
    }));
    EXPECT_EQ(columns->columnURLs().value(1), url(QStringLiteral("folder")));

    tree.file(QStringLiteral("folder/packed.zip"));
    right->selectArchiveResult(url(QStringLiteral("folder/packed.zip")));
    EXPECT_TRUE(waitUntil([&] {
        time.advance(80);
        return selectedNames(*right) == QStringList{QStringLiteral("packed.zip")};
    }));
    ASSERT_NE(columns->previewView(), nullptr);
    EXPECT_EQ(columns->previewView()->currentItem()->name(), QStringLiteral("packed.zip"));
    for (int step = 0; step < 20; ++step) { // the result's later attempts run out
        time.advance(100);
        drainEvents();
    }

    right->fileView()->selectItemAndBeginRename(url(QStringLiteral("folder/made.txt")));
    time.advance(100);
    drainEvents();
    ColumnTableView *column = columns->columnViews().value(1);
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->isEditingName());
    QLineEdit *editor = column->cellView()->editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("renamed.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(tree.path(QStringLiteral("folder/renamed.txt"))); }));
    EXPECT_FALSE(QFile::exists(tree.path(QStringLiteral("folder/made.txt"))));
    EXPECT_TRUE(waitUntil([&] {
        time.advance(60);
        return selectedNames(*right) == QStringList{QStringLiteral("renamed.txt")};
    }));
}

// A result the pane selects by retries (Smart Rename's, a restore's) stays selected only until the
// person chooses. Here the listing shows the results in part at first (a listing read while a
// batch of renames ran): an attempt selects those and tries again; Down pressed meanwhile is the
// person's answer, and the later attempt, once all are listed, must leave it alone (it selected
// them all again over Down's one row, which a copy then took).
TEST_F(PaneContainerTest, AScheduledSelectionLeavesTheRowAKeyChoseBeforeItsNextAttempt)
{
    auto pane = makePane();
    ColumnViewController *columns = columnViewListingTheFolder(*pane);
    ASSERT_NE(columns, nullptr);
    auto rowCount = [&] { return firstColumnRowCount(*columns); };
    const QStringList listed = {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    pane->scheduleSelection({url(listed[0]), url(listed[1]), url(QStringLiteral("late.txt"))}, true, 0, true);
    ASSERT_TRUE(waitUntil([&] {
        time.advance(0);
        return selectedNames(*pane) == listed && shownSelection(*pane) == listed;
    }));

    KeyHandlingTableView *table = columns->columnViews()[0]->tableView();
    table->setFocus();
    {
        const UserInputMonitor::Scope key;
        ViewEvents::pressKey(*table, Qt::Key_Down);
    }
    drainEvents(); // no time passes: the next attempt waits
    const QStringList chosen = {QStringLiteral("c.txt")};
    ASSERT_EQ(shownSelection(*pane), chosen);
    ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane) == chosen; }));
    tree.file(QStringLiteral("late.txt"));
    reloadAndWait(*pane);
    ASSERT_TRUE(waitUntil([&] { return rowCount() == 5; }));
    for (int elapsed = 0; elapsed < 300; elapsed += 20) {
        time.advance(20);
        drainEvents();
    }
    EXPECT_EQ(shownSelection(*pane), chosen);
    EXPECT_EQ(selectedNames(*pane), chosen);
}

// A key that chooses nothing (Space, Quick Look) pressed while the column's report of an attempt's
// own selection still waits for its turn runs that report first, inside the key's delivery: the
// report is still the program's, not the person's choice, so the run goes on and selects every
// result once all are listed (it ended at once, leaving the results selected in part).
TEST_F(PaneContainerTest, AKeyThatRunsTheReportOfAnAttemptsSelectionEarlyLeavesTheRunGoing)
{
    auto pane = makePane();
    ColumnViewController *columns = columnViewListingTheFolder(*pane);
    ASSERT_NE(columns, nullptr);
    auto rowCount = [&] { return firstColumnRowCount(*columns); };
    KeyHandlingTableView *table = columns->columnViews()[0]->tableView();
    table->setFocus();
    const QStringList listed = {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    pane->scheduleSelection({url(listed[0]), url(listed[1]), url(QStringLiteral("late.txt"))}, true, 0, true);
    time.advance(0); // the first attempt selects the two listed; the column tells of it next turn
    ASSERT_EQ(shownSelection(*pane), listed);
    {
        const UserInputMonitor::Scope key;
        ViewEvents::pressKey(*table, Qt::Key_Space);
    }
    drainEvents();
    auto sortedSelection = [&] {
        QStringList names = selectedNames(*pane);
        names.sort();
        return names;
    };
    ASSERT_EQ(sortedSelection(), listed);
    tree.file(QStringLiteral("late.txt"));
    reloadAndWait(*pane);
    ASSERT_TRUE(waitUntil([&] { return rowCount() == 5; }));
    const QStringList all = {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("late.txt")};
    EXPECT_TRUE(waitUntil([&] {
        time.advance(20);
        return shownSelection(*pane) == all;
    })) << shownSelection(*pane).join(',').toStdString();
    EXPECT_TRUE(waitUntil([&] { return sortedSelection() == all; })) << sortedSelection().join(',').toStdString();
}

} // namespace

namespace {

// A pane switched to the column view with one folder selected enters it, as a click on the folder
// would: its column opens next, Right walks into it, and leaving the column view shows it.
TEST_F(PaneContainerTest, TheColumnViewEntersTheOneSelectedFolderItIsSwitchedTo)
{
    for (const ViewMode from : {ViewMode::list, ViewMode::icon}) {
        SCOPED_TRACE(int(from));
        auto pane = makePane();
        showMode(*pane, from);
        pane->selectURLsInCurrentView({url(QStringLiteral("folder"))}, true, false);
        drainEvents();
        ASSERT_EQ(selectedNames(*pane), QStringList{QStringLiteral("folder")});

        showMode(*pane, ViewMode::column);
        auto *columns = qobject_cast<ColumnViewController *>(pane->currentViewController());
        ASSERT_NE(columns, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return columns->columnViews().size() == 2 && columns->columnViews()[1]->itemModel()->rowCount() == 1
                   && columns->columnViews()[0]->selectedRow() >= 0;
        }));
        EXPECT_EQ(shownSelection(*pane), QStringList{QStringLiteral("folder")});
        EXPECT_EQ(columns->columnURLs().value(1), url(QStringLiteral("folder")));
        EXPECT_EQ(pane->viewModel()->activeDirectoryURL(), url(QStringLiteral("folder")));

        ColumnTableView *first = columns->columnViews()[0];
        first->tableView()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(first->tableView(), Qt::Key_Right);
        ColumnTableView *second = columns->columnViews().value(1);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(waitUntil([&] { return selectedNames(*pane) == QStringList{QStringLiteral("inside.txt")}; }));
        ASSERT_EQ(second->selectedItems().size(), 1);
        EXPECT_EQ(second->selectedItems().constFirst()->name(), QStringLiteral("inside.txt"));

        showMode(*pane, from);
        EXPECT_TRUE(waitUntil([&] { return pane->viewModel()->currentURL() == url(QStringLiteral("folder")); }));
        owner.panes.clear();
    }
}

} // namespace

// The panel opens over the window of the pane that opened it, inside the screen's usable area,
// and the arrows pressed while its play button has the keys (as after a movie) still move
// through the files.
TEST_F(PaneContainerTest, ThePreviewPanelOpensOverItsWindowAndHandsTheArrowsToThePane)
{
    tree.folder(QStringLiteral("pages"));
    tree.file(QStringLiteral("pages/1.txt"), "first\n");
    tree.file(QStringLiteral("pages/2.txt"), "second\n");
    auto pane = makePane(QStringLiteral("pages"));
    const QRect usable = pane->screen()->availableGeometry();
    // A small window near the screen's bottom right corner.
    pane->window()->resize(400, 300);
    pane->window()->move(usable.bottomRight() - QPoint(420, 320));
    auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
    pane->selectURLsInCurrentView({url(QStringLiteral("pages/1.txt"))}, true, false);
    list->outlineView()->setFocus();
    QSignalSpy ready(panel.previewView(), &PreviewView::previewReady);
    pane->toggleQuickLook();
    ASSERT_TRUE(waitUntil([&] { return ready.count() > 0 && panel.isVisible(); }));
    EXPECT_TRUE(usable.contains(panel.frameGeometry()));
    EXPECT_TRUE(pane->window()->geometry().contains(panel.geometry().center()));

    auto *play = panel.previewView()->findChild<QToolButton *>();
    ASSERT_NE(play, nullptr);
    play->setFocusPolicy(Qt::StrongFocus);
    play->show();
    play->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(panel.focusWidget() ? panel.focusWidget() : &panel, Qt::Key_Down);
    EXPECT_EQ(selectedNames(*pane), QStringList{QStringLiteral("2.txt")});
    panel.orderOut();
    owner.panes.clear();
}

// A rename in place, typed into the name editor and ended with Return, with the program's real
// timers and event loop: once the folder is read again the renamed item is selected in the view,
// in the list and the icon view alike.
TEST_F(PaneContainerTest, ARenamedItemIsSelectedAgainWithTheRealEventLoop)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon}) {
        SCOPED_TRACE(int(mode));
        const QString renamed = QStringLiteral("renamed-%1.txt").arg(int(mode));
        tree.file(QStringLiteral("folder/r-%1.txt").arg(int(mode)));
        PaneEnvironment env = environment();
        env.scheduler = &Scheduler::system();
        auto pane = makePaneIn(url(QStringLiteral("folder")), env, true);
        showMode(*pane, mode);
        pane->selectURLsInCurrentView({url(QStringLiteral("folder/r-%1.txt").arg(int(mode)))}, true, false);
        ASSERT_TRUE(waitUntil([&] { return selectedNames(*pane).size() == 1; }));
        pane->fileView()->beginInlineRename();
        QLineEdit *editor = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())); }));
        editor->selectAll();
        QTest::keyClicks(editor, renamed);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] {
            return selectedNames(*pane) == QStringList{renamed}
                   && pane->fileView()->selectionAnchorRect({url(QStringLiteral("folder/") + renamed)});
        })) << selectedNames(*pane).join(u',').toStdString();
        for (int turn = 0; turn < 5; ++turn)
            drainEvents();
        EXPECT_EQ(selectedNames(*pane), QStringList{renamed});
        owner.panes.clear();
        owner.active = nullptr;
    }
}
