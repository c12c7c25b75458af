#include "PreferencesUiFixture.h"
#include "../WorkspaceManagerDoubles.h"

#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "preferences/WorkspaceTreeModel.h"
#include "preferences/ui/PaneConfigRow.h"
#include "preferences/ui/PreferencesSidebarView.h"
#include "preferences/ui/WorkspaceEditorSheet.h"
#include "preferences/ui/WorkspaceEditorWindowController.h"
#include "preferences/ui/WorkspaceEditorWindowRootView.h"
#include "preferences/ui/WorkspacePaneTabRow.h"
#include "preferences/ui/WorkspacePaneTabsEditorSection.h"
#include "preferences/ui/WorkspaceSetEditorSheet.h"
#include "preferences/ui/WorkspaceTreeList.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QTimeZone>

namespace {

using WorkspaceRecords::set;
using WorkspaceRecords::workspace;

// Sends enter, move and drop at point of target; true when the drop was taken. A refused place
// ends the drag with a leave, as a person's released drag ends: Qt would otherwise keep sending
// the drags of later cases to this target after it has gone.
bool dropAt(QWidget *target, QMimeData *data, const QPoint &point)
{
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, {});
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(point, Qt::MoveAction, data, Qt::LeftButton, {});
    move.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(point, Qt::MoveAction, data, Qt::LeftButton, {});
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

class WorkspaceManagerWindowTest : public PreferencesUiFixture
{
protected:
    ~WorkspaceManagerWindowTest() override { delete window; }

    WorkspaceEditorWindowController *open(const WorkspaceEditorMode &mode)
    {
        WorkspaceEditorWindowController::Services services;
        services.opener = &opener;
        services.prompter = &prompter;
        services.alertPresenter = &alerts;
        WorkspaceEditorWindowController *controller = WorkspaceEditorWindowController::create(mode, services);
        window = controller->window();
        controller->rootView()->setSidebarAnimationDuration(0);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return controller;
    }
    WorkspaceTreeList *tree(WorkspaceEditorWindowController *c) const { return c->rootView()->tree(); }

    // The point of a row of the tree: its middle, or its top or bottom edge.
    static QPoint rowPoint(WorkspaceTreeList *tree, const QString &id, int edge = 0)
    {
        const QRect rect = tree->visualRect(tree->treeModel()->indexOfID(id));
        if (edge < 0)
            return QPoint(rect.center().x(), rect.top() + 1);
        if (edge > 0)
            return QPoint(rect.center().x(), rect.bottom() - 1);
        return rect.center();
    }
    // Drags row id of tree onto point; true when the drop was taken.
    static bool dragRow(WorkspaceTreeList *tree, const QString &id, const QPoint &point)
    {
        bool taken = false;
        tree->runDrag = [&](QMimeData *data) {
            taken = dropAt(tree->viewport(), data, point);
            delete data;
        };
        tree->dragRow(tree->treeModel()->indexOfID(id));
        return taken;
    }

    QPointer<QWidget> window;
    ScriptedPrompter prompter;
    RecordingOpener opener;
};

TEST_F(WorkspaceManagerWindowTest, TreeModelPassesTheModelChecks)
{
    WorkspaceTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<WorkspaceTreeNode> nodes = {
        {"ws:A", "A", WorkspaceTreeNodeKind::workspace, {}, {}},
        {"set:S", "S", WorkspaceTreeNodeKind::workspaceSet, "2", {
            {"setws:S|X", "X", WorkspaceTreeNodeKind::workspaceInSet, {}, {}},
            {"setws:S|Y", "Y", WorkspaceTreeNodeKind::workspaceInSet, {}, {}}}},
        {"set:E", "E", WorkspaceTreeNodeKind::workspaceSet, "0", {}},
    };
    EXPECT_TRUE(model.setNodes(nodes));
    EXPECT_FALSE(model.setNodes(nodes)) << "the same rows are not reloaded";
    EXPECT_EQ(model.rowCount(model.indexOfID("set:S")), 2);
    EXPECT_EQ(model.indexOfID("setws:S|Y").parent(), model.indexOfID("set:S"));
    EXPECT_FALSE(model.hasChildren(model.indexOfID("set:E")));
    nodes.removeFirst();
    EXPECT_TRUE(model.setNodes(nodes));
    std::unique_ptr<QMimeData> data(model.mimeData({model.indexOfID("setws:S|X")}));
    EXPECT_EQ(data->data(WorkspaceTreeDrop::mimeType), "setws:S|X");
}

TEST_F(WorkspaceManagerWindowTest, OpensOnWhatTheModeNames)
{
    struct Case
    {
        const char *name;
        QList<WorkspaceSnapshot> workspaces;
        QList<WorkspaceSetSnapshot> sets;
        WorkspaceEditorMode mode;
        std::optional<QString> selected;
        std::optional<QString> draft;
        QString title;
    };
    const Case cases[] = {
        {"empty library", {}, {}, WorkspaceEditorMode::library(), std::nullopt, std::nullopt, "window.workspaceManager.title"},
        {"library", {workspace("A")}, {set("S", {"X"})}, WorkspaceEditorMode::library(), "ws:A", "A", "window.workspaceManager.title"},
        {"sets only", {}, {set("S", {"X"})}, WorkspaceEditorMode::library(), "set:S", std::nullopt, "window.workspaceManager.title"},
        {"in a set", {workspace("A")}, {set("S", {"X", "Y"})}, WorkspaceEditorMode::workspaceInSet("S", "Y"), "setws:S|Y", "Y", "window.workspaceEdit.title"},
        {"missing", {workspace("A")}, {}, WorkspaceEditorMode::workspace("gone"), "ws:gone", std::nullopt, "window.workspaceEdit.title"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceRecords::store(c.workspaces, c.sets);
        WorkspaceEditorWindowController *controller = open(c.mode);
        PreferencesStore &store = controller->store();
        EXPECT_EQ(store.selectedWorkspaceTreeItemID(), c.selected);
        EXPECT_EQ(store.editingWorkspace() ? std::optional(store.editingWorkspace()->id) : std::nullopt, c.draft);
        EXPECT_EQ(window->windowTitle(), L10n::text(c.title));
        EXPECT_EQ(window->minimumSize(), QSize(680, 200));
        WorkspaceEditorWindowRootView *root = controller->rootView();
        EXPECT_EQ(root->openButton()->isEnabled(), c.selected.has_value());
        EXPECT_EQ(root->removeButton()->isEnabled(), c.selected.has_value());
        EXPECT_TRUE(root->addButton()->isEnabled());
        if (!store.editingWorkspace() && !store.editingWorkspaceSet()) {
            EXPECT_EQ(root->detail()->currentWidget(), static_cast<QWidget *>(root->prompt()));
        }
        const QModelIndexList rows = tree(controller)->selectionModel()->selectedRows();
        if (c.draft || c.name == std::string("sets only")) {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].data(WorkspaceTreeModel::idRole).toString(), *c.selected);
        } else {
            EXPECT_TRUE(rows.isEmpty());
        }
        delete window;
    }
}

TEST_F(WorkspaceManagerWindowTest, UnsavedDraftIsGuardedWhenAnotherRowIsChosenOrTheWindowCloses)
{
    WorkspaceRecords::store({workspace("A"), workspace("B")});
    WorkspaceEditorWindowController *controller = open(WorkspaceEditorMode::workspace("A"));
    WorkspaceEditorSheet *sheet = controller->rootView()->workspaceEditor();
    ASSERT_EQ(controller->rootView()->detail()->currentWidget(), static_cast<QWidget *>(sheet));
    EXPECT_FALSE(sheet->footer()->isVisible());
    QTest::keyClicks(sheet->nameField(), "!");
    EXPECT_EQ(controller->store().editingWorkspace()->name, "A!");
    EXPECT_TRUE(sheet->footer()->isVisible()) << "the footer shows from the first edit";

    // The user selects B: cancel keeps A and its edit.
    WorkspaceTreeList *list = tree(controller);
    prompter.answers = {2};
    ASSERT_FALSE(list->isSyncingSelection());
    list->setCurrentIndex(list->treeModel()->indexOfID("ws:B"));
    ASSERT_TRUE(waitUntil([&] { return prompter.asked.size() == 1; }));
    EXPECT_EQ(controller->store().selectedWorkspaceTreeItemID(), "ws:A");
    EXPECT_EQ(sheet->nameField()->text(), "A!");
    ASSERT_TRUE(waitUntil([&] { return list->currentIndex().data(WorkspaceTreeModel::idRole).toString() == QString("ws:A"); }));

    // Closing asks; cancel keeps the window, save closes it.
    prompter.answers = {2};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompter.asked.last().buttons[1].contains(L10n::text("prefs.pending.action.close")));
    prompter.answers = {0};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspace("A")->name, "A!");
}

TEST_F(WorkspaceManagerWindowTest, ButtonsCreateDuplicateDeleteAndOpen)
{
    WorkspaceRecords::store({workspace("A")}, {set("S", {"X"}), set("E", {})});
    WorkspaceEditorWindowController *controller = open(WorkspaceEditorMode::library());
    WorkspaceEditorWindowRootView *root = controller->rootView();
    PreferencesStore &store = controller->store();

    QTest::mouseClick(root->openButton(), Qt::LeftButton);
    QTest::mouseClick(root->duplicateButton(), Qt::LeftButton);
    ASSERT_EQ(store.workspaces().size(), 2);
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "ws:" + store.workspaces()[1].id);
    QTest::mouseClick(root->removeButton(), Qt::LeftButton);
    EXPECT_EQ(store.workspaces().size(), 1);
    EXPECT_FALSE(store.selectedWorkspaceTreeItemID());
    EXPECT_FALSE(root->openButton()->isEnabled());

    root->addButton()->menu()->actions().at(1)->trigger();
    EXPECT_EQ(store.workspaceSets().size(), 3);
    EXPECT_EQ(root->detail()->currentWidget(), static_cast<QWidget *>(root->setEditor()));
    EXPECT_FALSE(root->setEditor()->showsWorkspaceEditor());
    root->addButton()->menu()->actions().at(0)->trigger();
    EXPECT_EQ(store.workspaces().size(), 2);
    EXPECT_EQ(root->detail()->currentWidget(), static_cast<QWidget *>(root->workspaceEditor()));
    EXPECT_EQ(tree(controller)->currentIndex().data(WorkspaceTreeModel::idRole).toString(),
              *store.selectedWorkspaceTreeItemID());

    store.selectWorkspaceTreeItem("set:E");
    QTest::mouseClick(root->openButton(), Qt::LeftButton);
    EXPECT_EQ(opener.calls, QStringList({"ws A"}));
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].message, L10n::text("workspace.set.empty.title"));
}

TEST_F(WorkspaceManagerWindowTest, SetEditorRenamesAndCancels)
{
    WorkspaceRecords::store({}, {set("S", {"X"})});
    WorkspaceEditorWindowController *controller = open(WorkspaceEditorMode::workspaceSet("S"));
    WorkspaceSetEditorSheet *sheet = controller->rootView()->setEditor();
    EXPECT_EQ(sheet->nameField()->text(), "S");
    EXPECT_FALSE(sheet->buttonRow()->isVisible());
    QTest::keyClicks(sheet->nameField(), "2");
    EXPECT_TRUE(sheet->buttonRow()->isVisible());
    QTest::keyClick(sheet->nameField(), Qt::Key_Backspace);
    EXPECT_TRUE(sheet->buttonRow()->isVisible()) << "the time stamp changed";
    QTest::keyClicks(sheet->nameField(), " ");
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->nameField()->text(), "S");
    EXPECT_FALSE(sheet->buttonRow()->isVisible());
    QTest::keyClicks(sheet->nameField(), "T");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceSet("S")->name, "ST");
    EXPECT_FALSE(sheet->buttonRow()->isVisible());

    // A workspace of the set shows the workspace editor, whose save goes into the set.
    controller->store().selectWorkspaceTreeItem("setws:S|X");
    ASSERT_TRUE(sheet->showsWorkspaceEditor());
    QTest::keyClicks(sheet->workspaceEditor()->nameField(), "1");
    QTest::mouseClick(sheet->workspaceEditor()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceInSet("S", "X")->name, "X1");
}

TEST_F(WorkspaceManagerWindowTest, EditorLayoutControls)
{
    WorkspaceSnapshot w = workspace("A");
    w.topPanesHeight = 150;
    w.bottomPaneHeight = 100;
    WorkspaceRecords::store({w});
    WorkspaceEditorWindowController *controller = open(WorkspaceEditorMode::workspace("A"));
    WorkspaceEditorSheet *sheet = controller->rootView()->workspaceEditor();
    const PreferencesStore &store = controller->store();
    EXPECT_EQ(sheet->activePanePicker()->count(), 2);
    EXPECT_FALSE(sheet->section(2)->isEnabled());
    EXPECT_TRUE(sheet->section(2)->rows().isEmpty());

    QTest::mouseClick(sheet->threePaneSwitch(), Qt::LeftButton);
    EXPECT_TRUE(store.editingWorkspace()->isThreePaneMode);
    EXPECT_EQ(store.editingWorkspace()->topPanesHeight, 200);
    EXPECT_EQ(store.editingWorkspace()->bottomPaneHeight, 250);
    EXPECT_EQ(sheet->activePanePicker()->count(), 3);
    EXPECT_TRUE(sheet->section(2)->isEnabled());
    EXPECT_EQ(sheet->section(2)->rows().size(), 1);
    sheet->activePanePicker()->activated(2);
    EXPECT_EQ(store.editingWorkspace()->activePane, WorkspaceActivePane::bottom);
    QTest::mouseClick(sheet->threePaneSwitch(), Qt::LeftButton);
    EXPECT_EQ(sheet->activePanePicker()->currentIndex(), -1) << "the bottom pane has no choice in two panes";

    // The four modes; the drop zone is offered to one pane only.
    PaneConfigRow *left = sheet->section(0)->rows().at(0)->paneRow();
    PaneConfigRow *right = sheet->section(1)->rows().at(0)->paneRow();
    for (InitialPaneMode mode : allInitialPaneModes()) {
        left->modePicker()->activated(left->modePicker()->findData(rawValue(mode)));
        EXPECT_EQ(store.editingPaneMode(InitialPaneTarget::left), mode);
        EXPECT_EQ(left->modePicker()->currentData().toInt(), rawValue(mode));
    }
    auto *items = qobject_cast<QStandardItemModel *>(right->modePicker()->model());
    EXPECT_FALSE(items->item(right->modePicker()->findData(rawValue(InitialPaneMode::dropZone)))->isEnabled());
    EXPECT_FALSE(left->folderField()->isVisible());
}

class PaneTabsSectionTest : public PreferencesUiFixture
{
protected:
    PaneTabsSectionTest()
    {
        for (QString id : {"A", "B", "C"}) {
            WorkspacePaneTabSnapshot tab;
            tab.id = id;
            tab.title = id;
            tab.pane.directoryPath = "/home/u/" + id;
            tabs.append(tab);
        }
        applyTabs();
        other.apply(configuration(&other));
        section.show();
        other.show();
    }
    WorkspacePaneTabsEditorSection::Configuration configuration(WorkspacePaneTabsEditorSection *)
    {
        WorkspacePaneTabsEditorSection::Configuration c;
        c.tabs = tabs;
        c.onMove = [this](int source, int destination) {
            moves.append({source, destination});
            // The owner applies the move and redraws, as the store does.
            const qsizetype final = source < destination ? destination - 1 : destination;
            tabs.move(source, final);
            applyTabs();
        };
        return c;
    }
    void applyTabs() { section.apply(configuration(&section)); }
    QStringList order() const
    {
        QStringList ids;
        for (const auto &tab : tabs)
            ids.append(tab.id);
        return ids;
    }

    WorkspaceSnapshot::PaneTabs tabs;
    QList<std::pair<int, int>> moves;
    WorkspacePaneTabsEditorSection section;
    WorkspacePaneTabsEditorSection other;
};

TEST_F(PaneTabsSectionTest, RowsEnteredDuringADragMoveTheDraggedTab)
{
    EXPECT_EQ(section.rows().size(), 3);
    EXPECT_EQ(section.rows()[1]->paneRow()->findChild<QLabel *>()->toolTip(),
              L10n::format("workspaceEditor.paneIndexed.format", {title(InitialPaneTarget::left), "2"}));
    struct Case
    {
        const char *name;
        int dragged;
        QList<int> entered;
        QStringList order;
    };
    const Case cases[] = {
        {"first onto second", 0, {1}, {"A", "B", "C"}},
        {"first onto third", 0, {2}, {"B", "A", "C"}},
        {"third onto first", 2, {0}, {"C", "A", "B"}},
        {"onto itself", 1, {1}, {"A", "B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tabs = {tabs[0], tabs[1], tabs[2]};
        std::sort(tabs.begin(), tabs.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
        applyTabs();
        const QString dragged = tabs[c.dragged].id;
        bool dropped = false;
        section.runDrag = [&](QWidget *, const QString &id) {
            EXPECT_EQ(section.draggingTabID(), id);
            QMimeData data;
            data.setText(id);
            // Another section's rows refuse this drag.
            EXPECT_FALSE(dropAt(other.rows()[0], &data, QPoint(2, 2)));
            for (int row : c.entered) {
                QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(section.rows()[row], &enter);
            }
            dropped = dropAt(section.rows()[c.entered.last()], &data, QPoint(2, 2));
        };
        section.dragTab(dragged);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(order(), c.order);
        EXPECT_FALSE(section.draggingTabID());
    }
}

TEST_F(PaneTabsSectionTest, ADragEndingOutsideTheRowsLeavesNoDraggedTab)
{
    section.runDrag = [](QWidget *, const QString &) {}; // dropped on the desktop
    section.dragTab("A");
    EXPECT_FALSE(section.draggingTabID());
    // So a later drag from elsewhere moves nothing.
    QMimeData data;
    data.setText("A");
    EXPECT_FALSE(dropAt(section.rows()[2], &data, QPoint(2, 2)));
    EXPECT_TRUE(moves.isEmpty());
}

TEST_F(PaneTabsSectionTest, OneTabCannotBeRemovedAndFiveCannotGrow)
{
    tabs = {tabs[0]};
    applyTabs();
    EXPECT_FALSE(section.rows()[0]->removeButton()->isEnabled());
    EXPECT_EQ(section.rows()[0]->paneRow()->findChild<QLabel *>()->toolTip(), title(InitialPaneTarget::left));
    EXPECT_TRUE(section.addButton()->isEnabled());
    for (int i = 0; i < 4; ++i)
        tabs.append(tabs[0]);
    applyTabs();
    EXPECT_FALSE(section.addButton()->isEnabled());
    EXPECT_TRUE(section.rows()[0]->removeButton()->isEnabled());
}

// The tree: drops from its own drags only, reported one turn later.

class WorkspaceTreeDropsTest : public WorkspaceManagerWindowTest
{
protected:
    void SetUp() override
    {
        WorkspaceRecords::store({workspace("A"), workspace("B"), workspace("C")}, {set("X", {"D"}), set("Y", {})});
        controller = open(WorkspaceEditorMode::library());
        list = tree(controller);
    }
    QStringList workspaceIDs() const
    {
        QStringList ids;
        for (const auto &w : WorkspaceLibrary::shared().workspaces())
            ids.append(w.id);
        return ids;
    }
    QStringList setTabIDs(const QString &id) const
    {
        QStringList ids;
        const WorkspaceSetSnapshot set = *WorkspaceLibrary::shared().findWorkspaceSet(id);
        for (const auto &w : set.tabs)
            ids.append(w.id);
        return ids;
    }
    WorkspaceEditorWindowController *controller = nullptr;
    WorkspaceTreeList *list = nullptr;
};

TEST_F(WorkspaceTreeDropsTest, DropsRegroupTheLibraryAndSelectTheirTarget)
{
    PreferencesStore &store = controller->store();
    // A below C: A becomes the last saved workspace; the selection stays.
    ASSERT_TRUE(dragRow(list, "ws:A", rowPoint(list, "ws:C", 1)));
    ASSERT_TRUE(waitUntil([&] { return workspaceIDs() == QStringList({"B", "C", "A"}); }));
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "ws:A");
    // B onto set X.
    ASSERT_TRUE(dragRow(list, "ws:B", rowPoint(list, "set:X")));
    ASSERT_TRUE(waitUntil([&] { return setTabIDs("X") == QStringList({"D", "B"}); }));
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "set:X");
    // D from X onto Y, then out of Y to the top.
    ASSERT_TRUE(dragRow(list, "setws:X|D", rowPoint(list, "set:Y")));
    ASSERT_TRUE(waitUntil([&] { return setTabIDs("Y") == QStringList({"D"}); }));
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "set:Y");
    ASSERT_TRUE(dragRow(list, "setws:Y|D", rowPoint(list, "ws:C", -1)));
    ASSERT_TRUE(waitUntil([&] { return workspaceIDs() == QStringList({"D", "C", "A"}); }));
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "ws:D");
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(WorkspaceTreeDropsTest, RefusedDropsChangeNothing)
{
    // A set onto a set, a workspace onto a workspace, a row next to itself.
    EXPECT_FALSE(dragRow(list, "set:Y", rowPoint(list, "set:X")));
    EXPECT_FALSE(dragRow(list, "ws:B", rowPoint(list, "ws:A")));
    EXPECT_FALSE(dragRow(list, "ws:B", rowPoint(list, "ws:B", 1)));
    // A drag from another view or program.
    QMimeData data;
    data.setData(WorkspaceTreeDrop::mimeType, "ws:A");
    EXPECT_FALSE(dropAt(list->viewport(), &data, rowPoint(list, "set:X")));
    drainEvents();
    EXPECT_EQ(workspaceIDs(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(setTabIDs("X"), QStringList({"D"}));
}

TEST_F(WorkspaceManagerWindowTest, SidebarFoldsAway)
{
    WorkspaceRecords::store({workspace("A")});
    WorkspaceEditorWindowController *controller = open(WorkspaceEditorMode::library());
    WorkspaceEditorWindowRootView *root = controller->rootView();
    EXPECT_EQ(root->sidebar()->width(), 300);
    root->toggleSidebarAction()->trigger();
    EXPECT_FALSE(root->isSidebarVisible());
    EXPECT_FALSE(root->sidebar()->isVisible());
    EXPECT_FALSE(root->divider()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return root->detail()->width() > 800; }));
    root->toggleSidebarAction()->trigger();
    EXPECT_TRUE(root->sidebar()->isVisible());
    EXPECT_EQ(root->sidebar()->width(), 300);
}

TEST_F(WorkspaceManagerWindowTest, SidebarPageHoldsTheTree)
{
    WorkspaceRecords::store({workspace("A")}, {set("S", {"X"}), set("T", {})});
    PreferencesStore store;
    QList<WorkspaceEditorMode> opened;
    PreferencesSidebarView page(store, [&](const WorkspaceEditorMode &mode) { opened.append(mode); });
    page.resize(900, 400);
    page.show();
    WorkspaceTreeList *list = page.workspaceTree();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->treeModel()->rowCount(), 3);
    drainEvents();
    list->setCurrentIndex(list->treeModel()->indexOfID("setws:S|X"));
    ASSERT_TRUE(waitUntil([&] { return store.selectedWorkspaceTreeItemID() == std::optional<QString>("setws:S|X"); }));
    page.editButton()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], WorkspaceEditorMode::workspaceInSet("S", "X"));
    ASSERT_TRUE(dragRow(list, "setws:S|X", rowPoint(list, "set:T")));
    ASSERT_TRUE(waitUntil([&] { return store.selectedWorkspaceTreeItemID() == std::optional<QString>("set:T"); }));
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceSet("T")->tabs.size(), 1);
}

} // namespace
