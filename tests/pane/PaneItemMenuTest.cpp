#include "PaneFixture.h"

#include "commands/ExtensionActionManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "pane/TagQuickPickerHoverButton.h"
#include "pane/TagQuickPickerRow.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/ui/MenuAlternates.h"
#include "platform/ui/MenuItemInfo.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/ScratchVolume.h"
#include "tags/TagManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>
#include <algorithm>
#include "views/ListViewController.h"
#include <QAbstractItemView>

namespace {

// Offers fixed actions and keeps each run open until the test finishes it.
class HeldRunner : public ActionRunner
{
public:
    struct Run
    {
        ActionDefinition action;
        ActionExecutionContext context;
        Completion completion;
    };
    QList<Run> *runs;

    explicit HeldRunner(QList<Run> *list) : runs(list) {}
    ActionSourceType supportedSourceType() const override { return ActionSourceType::automator; }
    void run(const ActionDefinition &action, const ActionExecutionContext &context, Completion completion) override
    {
        runs->append({action, context, std::move(completion)});
    }
};

class FixedProvider : public ActionProvider
{
public:
    QList<ActionDefinition> availableActions() const override
    {
        return {{"test:first", "First", ActionSourceType::automator, QUrl::fromLocalFile("/w/First.workflow")},
                {"test:second", "Second", ActionSourceType::automator, QUrl::fromLocalFile("/w/Second.workflow")}};
    }
};

class PaneItemMenuTest : public PaneFixture
{
protected:
    QList<HeldRunner::Run> runs;
    std::unique_ptr<ExtensionActionManager> actions;
    QList<QPair<QString, QString>> failureAlerts;

    void SetUp() override
    {
        std::vector<std::unique_ptr<ActionProvider>> providers;
        providers.push_back(std::make_unique<FixedProvider>());
        std::vector<std::unique_ptr<ActionRunner>> runners;
        runners.push_back(std::make_unique<HeldRunner>(&runs));
        actions = std::make_unique<ExtensionActionManager>(std::move(providers), std::move(runners));
    }

    // What the commands behind the entries reached outside the pane.
    QList<QPair<QList<QUrl>, bool>> infoWindows;
    QList<QList<QUrl>> shared;
    QStringList chooserMessages;
    QStringList originChoices;
    int beeps = 0;

    std::unique_ptr<PaneContainerViewController> makeMenuPane(const QString &relative = {}, bool active = true)
    {
        PaneEnvironment env = environment();
        env.itemCommands.showInfoWindows = [this](const QList<QUrl> &urls, bool summary) {
            infoWindows.append({urls, summary});
        };
        env.itemCommands.showShareMenu = [this](const QList<QUrl> &urls, const QPoint &) { shared.append(urls); };
        env.itemCommands.chooseApplication = [this](QWidget *, const QString &message,
                                                    std::function<void(std::optional<QUrl>)>) {
            chooserMessages << message;
        };
        env.itemCommands.beep = [this] { ++beeps; };
        env.chooseOriginalLocation = [this](QWidget *, const QString &message) -> std::optional<QString> {
            originChoices << message;
            return std::nullopt;
        };
        env.extensionActions = actions.get();
        env.showExtensionActionFailure = [this](const QString &title, const QString &text) {
            failureAlerts.append({title, text});
        };
        return makePaneIn(url(relative), std::move(env), active);
    }

    FileItemList itemsOf(PaneContainerViewController &pane, const QStringList &names)
    {
        FileItemList items;
        for (const QString &name : names)
            items << listed(pane, name);
        return items;
    }

    static QAction *find(const QMenu &menu, const QString &action)
    {
        return MenuItemInfo::findInTree(&menu, action);
    }
};

} // namespace

TEST_F(PaneItemMenuTest, TheMenuReplacesTheSelectionInOneStep)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        tree.file(name);
    auto pane = makeMenuPane();
    int announcements = 0;
    NotificationCenter::shared().addObserver(AppNotification::fileSelectionChanged, pane.get(),
                                             [&](const Notification &) { ++announcements; });
    pane->viewModel()->replaceSelection(itemsOf(*pane, {"a.txt"}));
    announcements = 0;

    auto menu = pane->makeItemContextMenu(itemsOf(*pane, {"c.txt", "b.txt", "a.txt"}), QRect(10, 10, 40, 20));
    ASSERT_TRUE(menu);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(selectedNames(*pane), (QStringList{"c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(menu->actions().constFirst()->text(), L10n::text("common.open"));

    menu = pane->makeItemContextMenu({}, QRect());
    EXPECT_TRUE(selectedNames(*pane).isEmpty());
    EXPECT_EQ(announcements, 2);
    EXPECT_TRUE(find(*menu, "handleNewFolder"));
}

TEST_F(PaneItemMenuTest, TheAltKeysSwapTheAlternates)
{
    tree.folder("inner");
    auto pane = makeMenuPane();
    auto menu = pane->makeItemContextMenu(itemsOf(*pane, {"inner"}), QRect());
    QAction *info = find(*menu, "showInfo");
    QAction *summary = find(*menu, "showSummaryInfo");
    QAction *newTab = find(*menu, "openFolderInNewPaneTabFromContextMenu:");
    QAction *adjacent = find(*menu, "openFolderInAdjacentPaneNewTabFromContextMenu:");
    QAction *down = find(*menu, "openFolderInDownPaneNewTabFromContextMenu:");
    ASSERT_TRUE(info && summary && newTab && adjacent && down);
    EXPECT_EQ(MenuAlternates::primaryOf(summary), info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(summary->isVisible());

    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(menu.get(), &alt);
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(adjacent->isVisible());
    EXPECT_FALSE(newTab->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(find(*menu, "compressItems")->isVisible());
    EXPECT_TRUE(find(*menu, "compressItemsWithPassword")->isVisible());

    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::AltModifier | Qt::ControlModifier);
    QApplication::sendEvent(menu.get(), &control);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(adjacent->isVisible());
    EXPECT_FALSE(newTab->isVisible());
    EXPECT_TRUE(info->isVisible()) << "Summary Info answers to Alt alone";

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::ControlModifier);
    QApplication::sendEvent(menu.get(), &release);
    QKeyEvent releaseControl(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &releaseControl);
    EXPECT_TRUE(newTab->isVisible());
    EXPECT_FALSE(adjacent->isVisible());
    EXPECT_FALSE(down->isVisible());

    // The presses above leave the application's record of held modifiers at Alt, which menus
    // read when they open: a release as the keyboard sends it clears the record, so that the
    // menus of later cases open without their Alt alternates.
    QTest::keyRelease(menu.get(), Qt::Key_Alt);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}

TEST_F(PaneItemMenuTest, TagRowsAndTagCommands)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        tree.file(name);
    TagManager &tags = TagManager::shared();
    ASSERT_TRUE(tags.setTags({"Red"}, url("a.txt")));
    ASSERT_TRUE(tags.setTags({"Red", "Project"}, url("b.txt")));
    auto pane = makeMenuPane();
    auto menu = pane->makeItemContextMenu(itemsOf(*pane, {"a.txt", "b.txt", "c.txt"}), QRect());

    // The submenu: Red unchecked (not on every item), Remove All Tags enabled.
    QAction *red = nullptr;
    for (QAction *item : MenuItemInfo::allMenuItems(menu.get()))
        if (MenuItemInfo::actionName(item) == "toggleTag:" && MenuItemInfo::tag(item) == int(TagColor::Red))
            red = item;
    ASSERT_TRUE(red);
    EXPECT_FALSE(red->isChecked());
    EXPECT_TRUE(find(*menu, "removeAllTags:")->isEnabled());

    // The red dot adds red to all three; pressed again it removes it from all.
    auto *row = qobject_cast<TagQuickPickerRow *>([&]() -> QAction * {
        for (QAction *item : menu->actions())
            if (qobject_cast<TagQuickPickerRow *>(item))
                return item;
        return nullptr;
    }());
    ASSERT_TRUE(row);
    menu->popup(QPoint(100, 100));
    QWidget *rowWidget = row->requestWidget(menu.get());
    ASSERT_TRUE(rowWidget);
    EXPECT_EQ(rowWidget->size(), QSize(177, 21));
    TagQuickPickerHoverButton *dot = TagQuickPickerRow::dotOf(rowWidget, TagColor::Red);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->geometry(), QRect(40, 4, 13, 13));
    QTest::mousePress(dot, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible()) << "a dot closes the menu";
    // The press ends with its release, as a person's does: QTest would otherwise keep the button
    // held for every later mouse event of the process, so that later moves arrive as drags.
    QTest::mouseRelease(dot, Qt::LeftButton);
    const auto allRed = [&](bool red) {
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            if (tags.tagColors(url(name)).contains(TagColor::Red) != red)
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return allRed(true); }));
    pane->toggleColorTagOnItems(int(TagColor::Red), {url("a.txt"), url("b.txt"), url("c.txt")});
    ASSERT_TRUE(waitUntil([&] { return allRed(false); }));

    // Remove All Tags takes named tags as well.
    ASSERT_TRUE(tags.setTags({"Green", "Project"}, url("b.txt")));
    menu = pane->makeItemContextMenu(itemsOf(*pane, {"b.txt"}), QRect());
    find(*menu, "removeAllTags:")->trigger();
    ASSERT_TRUE(waitUntil([&] { return tags.tagNames(url("b.txt")).isEmpty(); }));

    // A colour that is checked (on every item) goes; a colour shown unchecked is added.
    ASSERT_TRUE(tags.setTags({"Green"}, url("c.txt")));
    menu = pane->makeItemContextMenu(itemsOf(*pane, {"c.txt"}), QRect());
    for (QAction *item : MenuItemInfo::allMenuItems(menu.get())) {
        if (MenuItemInfo::actionName(item) == "toggleTag:" && MenuItemInfo::tag(item) == int(TagColor::Green)) {
            EXPECT_TRUE(item->isChecked());
            item->trigger(); // the state it showed counts, not the one the click flipped it to
        }
    }
    ASSERT_TRUE(waitUntil([&] { return tags.tagNames(url("c.txt")).isEmpty(); }));
}

// The colour row is a row for the pointer: the keys that move through the menu pass over it (the
// Tags submenu is the keyboard's way to the colours), and Return, Enter or Space while it is the
// menu's active item all the same neither close the menu nor tag anything.
TEST_F(PaneItemMenuTest, TheKeysPassOverTheTagRow)
{
    tree.file("a.txt");
    auto pane = makeMenuPane();
    auto menu = pane->makeItemContextMenu(itemsOf(*pane, {"a.txt"}), QRect());
    const QList<QAction *> actions = menu->actions();
    const auto at = std::find_if(actions.begin(), actions.end(),
                                 [](QAction *item) { return qobject_cast<TagQuickPickerRow *>(item) != nullptr; });
    ASSERT_NE(at, actions.end());
    ASSERT_GE(at - actions.begin(), 2);
    ASSERT_NE(at + 1, actions.end());
    QAction *row = *at;
    QAction *share = *(at - 2);
    QAction *tagsItem = *(at + 1);
    ASSERT_TRUE((at - 1)[0]->isSeparator());
    ASSERT_EQ(MenuItemInfo::actionName(share), "shareSelectedItems:");
    ASSERT_EQ(tagsItem->objectName(), "menu.tag");

    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == menu.get(); }));
    // The menu tells the accessibility bridge of each item it makes active where it emits
    // hovered: an item without a name would be read out as an unnamed menu item.
    QStringList unnamed;
    QObject::connect(menu.get(), &QMenu::hovered, menu.get(), [&](QAction *item) {
        if (item->text().isEmpty())
            unnamed << QString::fromLatin1(item->metaObject()->className());
    });
    struct Case
    {
        QAction *from;
        Qt::Key key;
        QAction *to;
    };
    const Case cases[] = {{share, Qt::Key_Down, tagsItem},
                          {tagsItem, Qt::Key_Up, share},
                          {share, Qt::Key_Tab, tagsItem},
                          {tagsItem, Qt::Key_Backtab, share}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        menu->setActiveAction(c.from);
        QTest::keyClick(menu.get(), c.key);
        EXPECT_EQ(menu->activeAction(), c.to);
    }
    // Round the whole menu, both ways.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        menu->setActiveAction(actions.constFirst());
        for (qsizetype step = 0; step < 2 * actions.size(); ++step) {
            QTest::keyClick(menu.get(), key);
            ASSERT_NE(menu->activeAction(), row) << "step " << step;
        }
    }
    EXPECT_EQ(unnamed, QStringList()) << "an item without a name was made active";

    // The row made the active item another way than by the keys (the program, an assistive tool).
    QWidget *rowWidget = static_cast<QWidgetAction *>(row)->requestWidget(menu.get());
    ASSERT_TRUE(rowWidget);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        menu->setActiveAction(row);
        QTest::keyClick(menu.get(), key);
        drainEvents();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(TagManager::shared().tagNames(url("a.txt")).isEmpty());
    }
    QTest::keyClick(menu.get(), Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), tagsItem) << "Down from the row goes on to the Tags item";
    menu->close();
}

TEST_F(PaneItemMenuTest, ExtensionActionsRunOnTheSelectionAndFailuresAreShown)
{
    tree.file("a.txt");
    tree.file("b.txt");
    auto left = makeMenuPane();
    auto right = makeMenuPane({}, false);
    auto menu = left->makeItemContextMenu(itemsOf(*left, {"b.txt", "a.txt"}), QRect());
    QAction *first = nullptr;
    for (QAction *item : MenuItemInfo::allMenuItems(menu.get()))
        if (item->data().toString() == "test:first")
            first = item;
    ASSERT_TRUE(first);
    first->trigger();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].context.selectedURLs, (QList<QUrl>{url("b.txt"), url("a.txt")}));
    EXPECT_EQ(runs[0].context.currentFolderURL, url({}));

    // While it runs its entry is disabled in this pane only.
    const auto entryEnabled = [&](PaneContainerViewController &pane) {
        auto built = pane.makeItemContextMenu({}, QRect());
        for (QAction *item : MenuItemInfo::allMenuItems(built.get()))
            if (item->data().toString() == "test:first")
                return item->isEnabled();
        return true;
    };
    EXPECT_FALSE(entryEnabled(*left));
    EXPECT_TRUE(entryEnabled(*right));

    // Nothing selected: the folder alone.
    auto second = right->makeItemContextMenu({}, QRect());
    for (QAction *item : MenuItemInfo::allMenuItems(second.get()))
        if (item->data().toString() == "test:second")
            item->trigger();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[1].context.selectedURLs.isEmpty());

    // A failure: one failed row named after the action, and the alert.
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    runs[0].completion({"test:first", now, now, 2, QString(), "went wrong"});
    ASSERT_TRUE(waitUntil([&] { return !failureAlerts.isEmpty(); }));
    EXPECT_TRUE(entryEnabled(*left));
    EXPECT_EQ(failureAlerts.size(), 1);
    EXPECT_EQ(failureAlerts[0].second, L10n::format("alert.extensionActionFailed.exitCodeFormat", {"2"})
                                           + "\n\nstderr:\nwent wrong");
    ASSERT_EQ(tracker.failedFiles().value().size(), 1);
    EXPECT_EQ(tracker.failedFiles().value()[0].operationType, "First");
    EXPECT_EQ(tracker.failedFiles().value()[0].errorMessage, failureAlerts[0].second);
    EXPECT_FALSE(tracker.failedFiles().value()[0].canRetry);
    EXPECT_EQ(tracker.results().value().size(), 1);

    // A success shows nothing.
    runs[1].completion({"test:second", now, now, 0, "fine", QString()});
    drainEvents();
    EXPECT_EQ(failureAlerts.size(), 1);
    EXPECT_EQ(PaneContainerViewController::extensionActionFailureText({"x", now, now, -1, "out", QString()}),
              L10n::format("alert.extensionActionFailed.exitCodeFormat", {"-1"}) + "\n\nstdout:\nout");
}

TEST_F(PaneItemMenuTest, NewFolderWithSelectionTakesAFreeNameAndMovesTheItemsOneUndoStep)
{
    const QString name = L10n::text("folder.newFromSelection");
    tree.folder(name);
    tree.folder(name + " 1");
    tree.file("one/a.txt", "a");
    tree.file("two/b.txt", "b");
    auto pane = makeMenuPane();
    // Items of two folders (as search results give them): the folder goes beside the first.
    pane->viewModel()->replaceSelection({FileItem::make(url("two/b.txt")), FileItem::make(url("one/a.txt"))});
    pane->newFolderWithSelection();
    ASSERT_TRUE(waitUntil([&] { return tree.exists("two/" + name + "/b.txt") && tree.exists("two/" + name + "/a.txt"); }));

    // The next one in the pane's folder, with two names taken there.
    tree.file("c.txt", "c");
    reloadAndWait(*pane);
    pane->viewModel()->replaceSelection(itemsOf(*pane, {"c.txt"}));
    pane->newFolderWithSelection();
    ASSERT_TRUE(waitUntil([&] { return tree.exists(name + " 2/c.txt"); }));
    // The selection's retries run on fake time: it moves only once the listing has the new folder,
    // so a slow listing cannot use up every retry first.
    EXPECT_TRUE(waitUntil([&] {
        if (listed(*pane, name + " 2"))
            time.advance(200);
        return selectedNames(*pane) == QStringList{name + " 2"};
    }));

    // Undo moves the items back to their two folders; the new folders stay.
    UndoManager &undo = pane->undoManager();
    undo.undo();
    ASSERT_TRUE(waitUntil([&] { return tree.exists("c.txt"); }));
    undo.undo();
    ASSERT_TRUE(waitUntil([&] { return tree.exists("one/a.txt") && tree.exists("two/b.txt"); }));
    EXPECT_TRUE(tree.exists("two/" + name));
}

TEST_F(PaneItemMenuTest, NewFolderWithSelectionOnAReadOnlyVolumeIsOneFailedOperation)
{
    ScratchVolume volume;
    REQUIRE_SCRATCH_VOLUME(volume);
    QFile file(volume.path("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(volume.makeReadOnly());
    auto pane = makeMenuPane();
    pane->viewModel()->replaceSelection({FileItem::make(QUrl::fromLocalFile(volume.path("a.txt")))});
    pane->newFolderWithSelection();
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    ASSERT_EQ(tracker.results().value().size(), 1);
    EXPECT_EQ(tracker.results().value()[0].outcome, FileOperationOutcome::failed);
    ASSERT_EQ(tracker.failedFiles().value().size(), 1);
    EXPECT_EQ(tracker.failedFiles().value()[0].operationType, L10n::text("menu.newFolder"));
    EXPECT_FALSE(tracker.failedFiles().value()[0].canRetry);
    EXPECT_TRUE(QFile::exists(volume.path("a.txt")));
    EXPECT_FALSE(QFile::exists(volume.path(L10n::text("folder.newFromSelection"))));
}

TEST_F(PaneItemMenuTest, TheAnchorIsRecordedAtEveryOpening)
{
    tree.file("a.txt");
    auto pane = makeMenuPane();
    pane->makeItemContextMenu(itemsOf(*pane, {"a.txt"}), QRect(100, 50, 200, 20));
    ASSERT_TRUE(pane->lastContextMenuAnchorRectInContentView());
    // The middle of the items, 1 point wide, moved 8 points off them towards the room below.
    EXPECT_EQ(*pane->lastContextMenuAnchorRectInContentView(), QRect(200, 58, 1, 20));
    EXPECT_EQ(pane->lastContextMenuPopoverPreferredEdge(), Qt::BottomEdge);
    pane->makeItemContextMenu(itemsOf(*pane, {"a.txt"}), QRect(100, 450, 200, 20));
    EXPECT_EQ(pane->lastContextMenuPopoverPreferredEdge(), Qt::TopEdge);
    EXPECT_EQ(*pane->lastContextMenuAnchorRectInContentView(), QRect(200, 442, 1, 20));
}

TEST_F(PaneItemMenuTest, AFileViewShowsThePanesMenuWithItsAlternates)
{
    tree.folder("inner");
    auto pane = makeMenuPane();
    auto *list = qobject_cast<ListViewController *>(pane->currentViewController());
    ASSERT_TRUE(list);
    QWidget *viewport = list->findChild<QAbstractItemView *>()->viewport();
    // Empty space first, then the folder's row: the view's one menu is filled afresh each time.
    list->showContextMenu(QPoint(300, 400), viewport->mapToGlobal(QPoint(300, 400)));
    drainEvents();
    EXPECT_TRUE(find(*list->contextMenu(), "handleNewFolder"));
    list->contextMenu()->close();
    list->showContextMenu(QPoint(30, 5), viewport->mapToGlobal(QPoint(30, 5)));
    drainEvents();
    QMenu &menu = *list->contextMenu();
    EXPECT_EQ(selectedNames(*pane), QStringList{"inner"});
    QAction *summary = find(menu, "showSummaryInfo");
    ASSERT_TRUE(summary);
    fprintf(stderr, "DBG mods query=%x kb=%x\n", int(QGuiApplication::queryKeyboardModifiers()), int(QGuiApplication::keyboardModifiers()));
    EXPECT_FALSE(summary->isVisible());
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(&menu, &alt);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(find(menu, "showInfo")->isVisible());
    menu.close();
}

TEST_F(PaneItemMenuTest, EveryEntryReachesTheCommandBehindIt)
{
    tree.file("a.txt", "a");
    tree.file("b.txt", "b");
    auto pane = makeMenuPane();
    const QList<QUrl> both{url("a.txt"), url("b.txt")};
    struct Case
    {
        QString action;
        QStringList items; // none: the empty-space menu
        std::function<bool()> done;
    };
    const QList<Case> cases{
        {"showInfo", {"a.txt", "b.txt"}, [&] { return infoWindows.value(0) == qMakePair(both, false); }},
        {"showSummaryInfo", {"a.txt", "b.txt"}, [&] { return infoWindows.value(1) == qMakePair(both, true); }},
        {"shareSelectedItems:", {"a.txt", "b.txt"}, [&] { return shared.value(0) == both; }},
        {"openWithOther", {"a.txt"}, [&] { return chooserMessages.size() == 1; }},
        {"duplicateSelectedItem", {"a.txt"}, [&] { return tree.exists("a copy.txt"); }},
        {"handleNewFolder", {}, [&] { return tree.exists(L10n::text("folder.untitled")); }},
        {"handleDelete", {"b.txt"}, [&] { return !tree.exists("b.txt"); }},
    };
    for (const Case &test : cases) {
        reloadAndWait(*pane);
        auto menu = pane->makeItemContextMenu(itemsOf(*pane, test.items), QRect());
        QAction *entry = find(*menu, test.action);
        ASSERT_TRUE(entry) << test.action.toStdString();
        entry->trigger();
        EXPECT_TRUE(waitUntil(test.done)) << test.action.toStdString();
    }
    EXPECT_EQ(beeps, 0);

    // The drop zone's re-specify entry asks for the new folder of the first selected item.
    pane->viewModel()->replaceSelection(itemsOf(*pane, {"a.txt"}));
    QAction respecify;
    MenuItemInfo::setActionName(&respecify, "respecifyOriginalLocation");
    pane->performItemMenuAction(&respecify);
    EXPECT_EQ(originChoices, QStringList{L10n::format("panel.chooseOriginalLocation.messageFormat", {"a.txt"})});
}

// The New File submenu's entries make a file from the template they name, triggered as the
// menu built them (its own entries, with the index each carries), from an item's menu and from
// the empty space's menu alike.
TEST_F(PaneItemMenuTest, NewFileEntriesMakeTheirTemplatesFile)
{
    tree.file("a.txt");
    Settings::shared().setFileTemplates({{QStringLiteral("Markdown"), QStringLiteral("md"), QStringLiteral("# Title\n")},
                                         {QStringLiteral("Shell"), QStringLiteral("sh"), QStringLiteral("#!/bin/sh\n")}});
    auto pane = makeMenuPane();
    const auto madeFiles = [&] { return QDir(tree.root()).entryList({QStringLiteral("*.sh")}, QDir::Files); };
    const QList<QStringList> menus{{"a.txt"}, {}};
    for (const QStringList &items : menus) {
        reloadAndWait(*pane);
        auto menu = pane->makeItemContextMenu(itemsOf(*pane, items), QRect());
        QList<QAction *> entries;
        for (QAction *entry : MenuItemInfo::allMenuItems(menu.get())) {
            if (MenuItemInfo::actionName(entry) == QLatin1String("createNewFileFromTemplate:"))
                entries << entry;
        }
        ASSERT_EQ(entries.size(), 2) << items.join(',').toStdString();
        EXPECT_EQ(entries.at(1)->text(), QStringLiteral("Shell"));
        const qsizetype before = madeFiles().size();
        entries.at(1)->trigger();
        ASSERT_TRUE(waitUntil([&] { return madeFiles().size() == before + 1; })) << items.join(',').toStdString();
    }
    for (const QString &made : madeFiles())
        EXPECT_EQ(tree.read(made), QByteArray("#!/bin/sh\n")) << made.toStdString();
}

TEST_F(PaneItemMenuTest, EditEntriesAreValidatedWhenTheMenuShows)
{
    tree.file("a.txt");
    auto pane = makeMenuPane();
    auto menu = pane->makeItemContextMenu(itemsOf(*pane, {"a.txt"}), QRect());
    EXPECT_TRUE(find(*menu, "copy:")->isEnabled());
    // The pane stops being the active one before the menu shows: its edit entries go grey,
    // the others keep the state they were built with.
    owner.activate(nullptr);
    drainEvents();
    ASSERT_FALSE(pane->isActivePane());
    emit menu->aboutToShow();
    EXPECT_FALSE(find(*menu, "copy:")->isEnabled());
    EXPECT_FALSE(find(*menu, "cut:")->isEnabled());
    EXPECT_FALSE(find(*menu, "openSmartRename:")->isEnabled());
    EXPECT_TRUE(find(*menu, "duplicateSelectedItem")->isEnabled());
}
