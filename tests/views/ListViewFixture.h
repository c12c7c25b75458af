#pragma once

#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "platform/UndoManager.h"
#include "views/KeyHandlingOutlineView.h"
#include "views/ListItemModel.h"
#include "views/ListViewController.h"

#include "support/EventLoop.h"
#include "support/FileOperationsSettled.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "support/ui/RecordingFileViewDelegate.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

// A list view over a real folder, driven as the pane drives it: every publication of the model's
// items reaches updateLocationColumn() and reloadItems() on the main queue, and every refresh of
// items read anew in place reaches refreshItems(). Timers run on the fake clock; the item model
// runs under QAbstractItemModelTester throughout.
class ListViewFixture : public testing::Test
{
protected:
    // The file operations' undo history is the process's: an undo a drop of one case registered
    // would enable Undo, named after its action, in later cases. Cases start from and leave an
    // empty history.
    ListViewFixture() { FileOperationManager::shared().undoManager().removeAllActions(); }

    // A case may end once its drop or command has started a file operation; the operation reports
    // back to this case's pane here, not into a later case's progress tracker and waits.
    void TearDown() override
    {
        waitForFileOperationsToSettle();
        FileOperationManager::shared().undoManager().removeAllActions();
    }

    TempTree tree;
    FakeTime time;
    RecordingFileViewDelegate pane;
    std::unique_ptr<BrowserViewModel> model;
    std::unique_ptr<ListViewController> view;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Drag hooks handed to the view by open(): volumes and the source of a drop's drag.
    DragVolumes::Probe volumeProbe;
    FileViewDropHandler::SourceTest dragSourceIsOwnView;

    // Makes the model of tree.root() and the view, shown at 800 x 600, and waits for the listing.
    void open(const QString &relativeFolder = {}) { openFolder(relativeFolder.isEmpty() ? tree.root() : tree.path(relativeFolder)); }

    // The same for any folder (absolute path).
    void openFolder(const QString &folder)
    {
        model = std::make_unique<BrowserViewModel>(QUrl::fromLocalFile(folder));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        ListViewEnvironment environment;
        environment.scheduler = &time;
        environment.cellServices.clock = &time;
        environment.volumeProbe = volumeProbe;
        environment.dragSourceIsOwnView = dragSourceIsOwnView;
        view = std::make_unique<ListViewController>(nullptr, environment);
        tester = std::make_unique<QAbstractItemModelTester>(view->itemModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        view->setDelegate(&pane, &pane);
        view->setViewModel(model.get());
        QObject::connect(model.get(), &BrowserViewModel::itemsChanged, view.get(), [this] {
            view->updateLocationColumn();
            view->reloadItems();
        }, Qt::QueuedConnection);
        QObject::connect(model.get(), &BrowserViewModel::itemsRefreshed, view.get(), [this] { view->refreshItems(); },
                         Qt::QueuedConnection);
        view->resize(800, 600);
        view->show();
        // The person's clicks land in the window in front: a press on a window behind others only
        // brings it forward.
        QApplication::setActiveWindow(view.get());
        view->updateLocationColumn();
        view->reloadItems();
        pane.clear();
    }

    KeyHandlingOutlineView &outline() { return *view->outlineView(); }
    ListItemModel &items() { return *view->itemModel(); }

    // The row showing the item at a path relative to the tree's root (children of open folders
    // included); invalid when none does.
    QModelIndex rowOf(const QString &relative)
    {
        const QByteArray path = QFile::encodeName(tree.path(relative));
        for (const QModelIndex &row : view->allRows()) {
            if (const FileItemPtr item = items().itemAt(row); item && item->path() == path)
                return row;
        }
        return {};
    }

    // Opens a folder row as a click on its triangle does, and waits for its children.
    void expand(const QString &relative)
    {
        const QModelIndex row = rowOf(relative);
        ASSERT_TRUE(row.isValid()) << relative.toStdString();
        outline().expand(row);
        ASSERT_TRUE(waitUntil([&] {
            const FileItemPtr item = items().itemAt(rowOf(relative));
            return item && item->cachedChildren() != nullptr && items().isOpen(rowOf(relative));
        }));
        drainEvents();
    }

    // Reloads the folder as a change on disk does, and waits until the view shows the new items.
    void reloadFromDisk()
    {
        QSignalSpy published(model.get(), &BrowserViewModel::itemsChanged);
        model->reloadContents();
        ASSERT_TRUE(waitUntil([&] { return published.count() > 0; }));
        drainEvents();
    }

    QStringList names(const FileItemList &list) const
    {
        QStringList result;
        for (const FileItemPtr &item : list)
            result << item->name();
        return result;
    }

    QStringList selectedNames() { return names(view->selectedFileItems()); }

    static QUrl urlOf(const QString &path) { return QUrl::fromLocalFile(path); }
};
