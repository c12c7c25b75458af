#pragma once

#include "browser/BrowserViewModel.h"
#include "platform/FilePath.h"
#include "model/AppNotification.h"
#include "model/WorkspaceLibrary.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "pane/PaneContainerViewController.h"
#include "window/MainToolbarItems.h"
#include "window/PaneContainerWindowPane.h"
#include "window/WindowAlerts.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <functional>
#include <map>

// A pane that counts its reloads and can be told to refuse tabs it is given.
class CountingPane : public PaneContainerWindowPane
{
public:
    using PaneContainerWindowPane::PaneContainerWindowPane;
    int reloads = 0;
    bool refuseInserts = false;
    void reloadContents() override
    {
        ++reloads;
        PaneContainerWindowPane::reloadContents();
    }
    bool insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index) override
    {
        return !refuseInserts && PaneContainerWindowPane::insertMovedPaneTab(tab, index);
    }
};

// Every pane made while the fixture lives is a CountingPane; alerts are scripted.
class WindowFixture : public testing::Test
{
protected:
    TempTree tree;
    QList<QPointer<CountingPane>> panes;
    QList<int> closeAlertCounts;
    bool closeAlertAnswer = false;
    int quitAlerts = 0;
    bool quitAlertAnswer = false;

    void SetUp() override
    {
        resetSharedDefaults();
        setWindowPaneFactory([this](const QUrl &url) {
            auto *pane = new CountingPane(url);
            panes.append(pane);
            return pane;
        });
        WindowAlerts::shared().confirmCloseWindowWithTabs = [this](QWidget *, int count) {
            closeAlertCounts.append(count);
            return closeAlertAnswer;
        };
        WindowAlerts::shared().confirmQuit = [this](QWidget *) {
            ++quitAlerts;
            return quitAlertAnswer;
        };
    }

    void TearDown() override
    {
        setWindowPaneFactory({});
        WindowAlerts::shared().reset();
        resetSharedDefaults();
    }

    // The shared defaults live as long as the test program: a toolbar arrangement, saved
    // workspaces or window settings one case stores would otherwise shape the windows of every
    // later case, so each case starts from, and leaves, the built-in values of what window cases set.
    static void resetSharedDefaults()
    {
        UserDefaults &defaults = UserDefaults::shared();
        defaults.remove(MainToolbarItems::defaultsKey);
        defaults.remove(WorkspaceLibrary::shared().workspacesKey);
        defaults.remove(WorkspaceLibrary::shared().workspaceSetsKey);
        for (const char *key : {"windowState", "lastResizedWindowSize", "initialPaneSettings", "showStatusBar",
                                "showDropZoneToolbarBadgeCount", "globalIconDisplaySize", "skipWorkspaceReplaceConfirm"})
            defaults.remove(QString::fromLatin1(key));
    }

    static QUrl url(const QString &path) { return FilePath::toUrl(QFile::encodeName(path)); }

    static WorkspacePaneTabSnapshot tab(const QString &id, const QString &folder)
    {
        WorkspacePaneTabSnapshot snapshot;
        snapshot.id = id;
        snapshot.title = id;
        snapshot.pane.directoryPath = folder;
        return snapshot;
    }

    static QStringList tabIDs(const WindowPane *pane)
    {
        QStringList ids;
        for (const WorkspacePaneTabSnapshot &snapshot : pane->paneTabs())
            ids << snapshot.id;
        return ids;
    }

    // Counts the posts of a notification name while the fixture lives.
    int &countPosts(const QString &name)
    {
        int &count = m_counts[name];
        NotificationCenter::shared().addObserver(name, &m_observerContext, [&count](const Notification &) { ++count; });
        return count;
    }

private:
    QObject m_observerContext;
    std::map<QString, int> m_counts;
};
