#pragma once

#include "browser/BrowserViewModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "pane/PaneFileView.h"
#include "platform/FilePath.h"
#include "platform/Trash.h"
#include "platform/ui/PreviewPanel.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "support/ui/SelectionRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

// The owner of the panes (the main split view) as far as panes call it: it makes a pane the
// active one the way the window does and records every call.
class FakePaneOwner final : public QObject, public PaneContainerViewControllerDelegate
{
public:
    QList<PaneContainerViewController *> panes;
    PaneContainerViewController *active = nullptr;
    QStringList calls;

    void activate(PaneContainerViewController *pane)
    {
        active = pane;
        for (PaneContainerViewController *each : panes) {
            each->setIsActivePane(each == pane);
            each->updateActiveIndicator();
            if (each != pane)
                each->cancelInlineRename();
        }
    }
    int count(const QString &call) const { return int(calls.count(call)); }

    void paneContainerDidBecomeActive(PaneContainerViewController *pane) override
    {
        calls << QStringLiteral("didBecomeActive");
        activate(pane);
    }
    bool isActivePaneContainer(const PaneContainerViewController *pane) const override { return pane == active; }
    void syncSidebarSelection() override { calls << QStringLiteral("syncSidebarSelection"); }
    void paneContainerSelectionDidChange(PaneContainerViewController *) override
    {
        calls << QStringLiteral("selectionDidChange");
    }
    PaneContainerViewController *findPaneContainer(const QString &) const override { return nullptr; }
    PaneContainerViewController *resolveTargetPaneContainer(PaneContainerViewController *, AdjacentPaneDirection,
                                                            bool) override
    {
        return nullptr;
    }
    void movePaneTab(const QString &, PaneContainerViewController *, PaneContainerViewController *, int) override {}
};

// Panes over real folders with real views; timers on the fake clock, listings on real workers.
class PaneFixture : public testing::Test
{
protected:
    TempTree tree;
    FakeTime time;
    FakePaneOwner owner;
    PreviewPanel panel;
    QStringList nameProblems;
    QStringList openQuestions;
    bool openAnswer = false;
    int deleteCommands = 0;
    int extractCommands = 0;

    // The Trash and the shared progress tracker outlive a case: what one case trashed or
    // reported would show in the Trash listings and the results of every later case.
    // A case may end once its files show the change, before its operations report back; those
    // finish here, so that their results do not land in the next case.
    PaneFixture() { forgetTrashAndProgress(); }
    ~PaneFixture() override
    {
        waitUntil([] { return FileOperationProgressTracker::shared().activeOperations().value().isEmpty(); });
        forgetTrashAndProgress();
    }

    static void forgetTrashAndProgress()
    {
        for (const QString &folder : {QStringLiteral("/files"), QStringLiteral("/info")}) {
            QDir dir(Trash::homeTrashFolder() + folder);
            for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                if (entry.isDir() && !entry.isSymLink())
                    QDir(entry.filePath()).removeRecursively();
                else
                    QFile::remove(entry.filePath());
            }
        }
        FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
        tracker.clearErrors();
        // Far enough ahead that every failure-free result, also one dated by a fake clock,
        // has aged out of the history.
        tracker.pruneHistory(QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
    }

    PaneEnvironment environment()
    {
        PaneEnvironment env;
        env.scheduler = &time;
        env.previewPanel = &panel;
        env.showNameProblem = [this](const QString &message) { nameProblems << message; };
        env.confirmOpeningProgram = [this](const QString &name) {
            openQuestions << name;
            return openAnswer;
        };
        env.deleteSelectedItems = [this](PaneContainerViewController &) { ++deleteCommands; };
        env.extractArchive = [this](PaneContainerViewController &) { ++extractCommands; };
        return env;
    }

    // A pane on a folder of the tree, shown at 700 x 500, listed and in its first view.
    std::unique_ptr<PaneContainerViewController> makePane(const QString &relative = {}, bool active = true)
    {
        return makePaneIn(url(relative), environment(), active);
    }

    // The same with an environment of the test's own.
    std::unique_ptr<PaneContainerViewController> makePaneIn(const QUrl &folder, PaneEnvironment env, bool active = true)
    {
        auto pane = std::make_unique<PaneContainerViewController>(folder, std::move(env));
        pane->setDelegate(&owner, &owner);
        owner.panes << pane.get();
        if (active)
            owner.activate(pane.get());
        pane->resize(700, 500);
        pane->show();
        waitForListing(*pane);
        return pane;
    }

    void waitForListing(PaneContainerViewController &pane)
    {
        EXPECT_TRUE(waitUntil([&] { return pane.fileView() && !pane.viewModel()->isLoading(); }));
        drainEvents();
    }

    // Reloads the pane's folder and waits until the view has the new listing.
    void reloadAndWait(PaneContainerViewController &pane)
    {
        QSignalSpy published(pane.viewModel(), &BrowserViewModel::itemsChanged);
        pane.viewModel()->reloadContents();
        ASSERT_TRUE(waitUntil([&] { return published.count() > 0; }));
        drainEvents();
    }

    QUrl url(const QString &relative) const
    {
        return QUrl::fromLocalFile(relative.isEmpty() ? tree.root() : tree.path(relative));
    }

    FileItemPtr listed(PaneContainerViewController &pane, const QString &relative) const
    {
        for (const FileItemPtr &item : pane.viewModel()->items())
            if (item->url() == url(relative))
                return item;
        return nullptr;
    }

    static void showMode(PaneContainerViewController &pane, ViewMode mode)
    {
        pane.viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] { return pane.fileView() && pane.fileView()->mode() == mode; }));
        drainEvents();
    }

    // The names the shown view selects (the column view: in its first column), sorted.
    static QStringList shownSelection(PaneContainerViewController &pane)
    {
        FileItemList items;
        QWidget *view = pane.currentViewController();
        if (auto *list = qobject_cast<ListViewController *>(view))
            items = list->selectedFileItems();
        else if (auto *icons = qobject_cast<IconViewController *>(view))
            items = icons->selectedFileItems();
        else if (auto *columns = qobject_cast<ColumnViewController *>(view); columns && !columns->columnViews().isEmpty())
            items = columns->columnViews()[0]->selectedItems();
        QStringList names;
        for (const FileItemPtr &item : items)
            names << item->name();
        names.sort();
        return names;
    }

    static QStringList selectedNames(const PaneContainerViewController &pane)
    {
        QStringList names;
        for (const FileItemPtr &item : pane.viewModel()->selectedItems().items())
            names << item->name();
        return names;
    }

    // Standardised paths, sorted.
    static QStringList sortedPaths(const FileItemList &items)
    {
        QStringList paths;
        for (const FileItemPtr &item : items)
            paths << QFile::decodeName(FilePath::standardized(item->path()));
        paths.sort();
        return paths;
    }
};
