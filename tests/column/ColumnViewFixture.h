#pragma once

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "platform/UndoManager.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/FileOperationsSettled.h"
#include "support/TempTree.h"
#include "support/ui/RecordingFileViewDelegate.h"
#include "support/ui/SelectionRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// A column view over a real folder, driven as a pane drives it, on fake time with its own
// progress tracker.
class ColumnViewFixture : public testing::Test
{
protected:
    // The file operations' undo history is the process's: an undo a move of one case registered
    // would enable Undo, named after its action, in later cases. Cases start from and leave an
    // empty history, once the operations they started have reported back.
    ColumnViewFixture() { FileOperationManager::shared().undoManager().removeAllActions(); }
    void TearDown() override
    {
        waitForFileOperationsToSettle();
        FileOperationManager::shared().undoManager().removeAllActions();
    }

    TempTree tree;
    FakeTime time;
    RecordingFileViewDelegate pane;
    std::unique_ptr<FileOperationProgressTracker> tracker = std::make_unique<FileOperationProgressTracker>(time, time);
    std::unique_ptr<BrowserViewModel> model;
    std::unique_ptr<ColumnViewController> view;
    // The shared tracker instead of the fixture's own (its polling runs on real time).
    bool useSharedTracker = false;

    void open(const QString &relativeFolder = {})
    {
        const QString folder = relativeFolder.isEmpty() ? tree.root() : tree.path(relativeFolder);
        model = std::make_unique<BrowserViewModel>(QUrl::fromLocalFile(folder));
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        // The tests change the folders themselves and say when the view hears of it.
        model->setDirectoryWatcherReloadSuspendCount(1);
        ColumnViewEnvironment environment;
        environment.scheduler = &time;
        environment.clock = &time;
        environment.cellServices.clock = &time;
        environment.cellServices.tracker = useSharedTracker ? nullptr : tracker.get();
        view = std::make_unique<ColumnViewController>(nullptr, environment);
        view->setDelegate(&pane, &pane);
        view->setViewModel(model.get());
        view->resize(1000, 500);
        view->show();
        settle();
        // Showing the first window may make the application active: that reload runs now, and
        // the activation throttle is clear for the test.
        time.advance(ColumnViewController::kActivationThrottleMs + 200);
        settle();
        pane.clear();
    }

    // Runs the events already queued: one turn of the main queue.
    static void oneTurn() { QCoreApplication::sendPostedEvents(); }

    // Waits until no listing is in flight and every column shows its items.
    void settle()
    {
        bool settled = false;
        view->performAfterColumnsSettle([&settled] { settled = true; });
        ASSERT_TRUE(waitUntil([&] { return settled; }));
        drainEvents();
    }

    ColumnTableView *column(int index) const { return view->columnViews().at(index); }
    int columnCount() const { return int(view->columnViews().size()); }

    QUrl urlOf(const QString &relative) const
    {
        return relative.isEmpty() ? QUrl::fromLocalFile(tree.root()) : QUrl::fromLocalFile(tree.path(relative));
    }
    QByteArray keyOf(const QString &relative) const { return ColumnTableView::keyOf(urlOf(relative)); }

    int rowOf(int columnIndex, const QString &relative) const
    {
        const FileItemList &items = column(columnIndex)->itemModel()->items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (ColumnTableView::keyOf(*items[i]) == keyOf(relative))
                return int(i);
        }
        return -1;
    }

    // Selects one row as the user does (a reported change), then lets everything settle.
    void choose(int columnIndex, const QString &relative)
    {
        const int row = rowOf(columnIndex, relative);
        ASSERT_GE(row, 0) << relative.toStdString();
        column(columnIndex)->selectRowsExclusively({row});
        drainEvents();
        settle();
        EXPECT_TRUE(recordIsDrawn(pane.held, *view));
    }

    QStringList names(const FileItemList &items) const
    {
        QStringList result;
        for (const FileItemPtr &item : items)
            result << item->name();
        return result;
    }
    QStringList shownNames(int columnIndex) const { return names(column(columnIndex)->itemModel()->items()); }
    QStringList selectedNames(int columnIndex) const { return names(column(columnIndex)->selectedItems()); }

    QList<QByteArray> keys(const QList<QUrl> &urls) const
    {
        QList<QByteArray> result;
        for (const QUrl &url : urls)
            result << ColumnTableView::keyOf(url);
        return result;
    }
    QList<QByteArray> keysOf(const QStringList &relatives) const
    {
        QList<QByteArray> result;
        for (const QString &relative : relatives)
            result << keyOf(relative);
        return result;
    }
    QList<QByteArray> columnFolders() const { return keys(view->columnURLs()); }
};
