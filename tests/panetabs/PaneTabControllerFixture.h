#pragma once

#include "panetabs/FakePaneView.h"
#include "panetabs/PaneTabController.h"
#include "platform/UndoManager.h"
#include "platform/UserInputMonitor.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <memory>

// A pane's tabs over a fake pane on fake time, with folders a, b, c, d, e, f in a temporary tree.
class PaneTabControllerFixture : public ::testing::Test
{
protected:
    PaneTabControllerFixture()
        : pane(time, tree.folder("a"))
    {
        for (const char *name : {"b", "c", "d", "e", "f"})
            tree.folder(name);
        tabs = makeTabs(pane);
        tabs->ensureInitialPaneTab();
    }

    std::unique_ptr<PaneTabController> makeTabs(FakePaneView &view)
    {
        PaneTabServices services;
        services.scheduler = &time;
        services.clock = &time;
        services.dateClock = &time;
        services.undoManager = &undo;
        services.input = &input;
        return std::make_unique<PaneTabController>(view, services);
    }

    QUrl url(const QString &name) const { return QUrl::fromLocalFile(tree.path(name)); }
    QString path(const QString &name) const { return tree.path(name); }

    // Opens a tab on each folder after the first and lets each restore settle.
    void openTabs(const QStringList &folders)
    {
        for (const QString &folder : folders) {
            tabs->openFolderInNewPaneTab(url(folder));
            settle();
        }
    }
    void settle() { time.advance(7000); }

    QStringList folders() const
    {
        QStringList names;
        for (const auto &tab : tabs->paneTabs())
            names << QUrl::fromLocalFile(tab.pane.directoryPath).fileName();
        return names;
    }
    QString activeFolder() const
    {
        const auto index = tabs->activePaneTabIndex();
        return index ? QUrl::fromLocalFile(tabs->paneTabs()[*index].pane.directoryPath).fileName() : QString();
    }
    // A readable form of a tab list: id, title, folder, selection and both dates of each tab.
    static QStringList describe(const QList<WorkspacePaneTabSnapshot> &list)
    {
        QStringList lines;
        for (const auto &tab : list)
            lines << QStringLiteral("%1 %2 %3 [%4] %5 %6")
                         .arg(tab.id, tab.title, tab.pane.directoryPath, tab.pane.selectedPaths.join(','),
                              tab.createdAt.toString(Qt::ISODateWithMs), tab.updatedAt.toString(Qt::ISODateWithMs));
        return lines;
    }
    QString shownFolder() const { return pane.folder.fileName(); }

    TempTree tree;
    FakeTime time;
    UndoManager undo;
    UserInputMonitor input;
    FakePaneView pane;
    std::unique_ptr<PaneTabController> tabs;
};
