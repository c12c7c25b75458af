#pragma once

#include "../window/WindowFixture.h"

#include "platform/UserDefaults.h"
#include "support/FakeTime.h"

#include "tabs/TabPillView.h"
#include "tabs/WorkspaceTabPrompter.h"
#include "window/ContentSplitViewController.h"
#include "window/ContentTabsViewController.h"
#include "window/TopPanesSplitViewController.h"

#include <QMimeData>
#include <memory>

// Answers the tab dialogs when the test says so: each question waits until answered, so a test
// can change the tab list while a dialog is open.
class ScriptedTabPrompter : public WorkspaceTabPrompter
{
public:
    int renameQuestions = 0;
    QString renameShown;
    std::function<void(std::optional<QString>)> pendingRename;

    QString proposedSetName;
    bool setNameHadWindow = false;
    std::function<void(std::optional<QString>)> pendingSetName;

    QString proposedSaveName;
    QList<Destination> destinations;
    std::optional<QString> preselectedID;
    std::function<void(std::optional<SaveAnswer>)> pendingSave;

    void promptRename(QWidget *, const QString &currentTitle, std::function<void(std::optional<QString>)> done) override
    {
        ++renameQuestions;
        renameShown = currentTitle;
        pendingRename = std::move(done);
    }
    void promptWorkspaceSetName(QWidget *window, const QString &, const QString &, const QString &proposedName,
                                std::function<void(std::optional<QString>)> done) override
    {
        setNameHadWindow = window != nullptr;
        proposedSetName = proposedName;
        pendingSetName = std::move(done);
    }
    void promptSaveWorkspace(QWidget *, const QString &, const QString &, const QString &proposedName,
                             const QList<Destination> &list, const std::optional<QString> &preselected,
                             std::function<void(std::optional<SaveAnswer>)> done) override
    {
        proposedSaveName = proposedName;
        destinations = list;
        preselectedID = preselected;
        pendingSave = std::move(done);
    }
};

// A standalone tab controller on fake time with scripted dialogs, no animations, offscreen.
class WorkspaceTabsFixture : public WindowFixture
{
protected:
    FakeTime time;
    std::shared_ptr<ScriptedTabPrompter> prompter = std::make_shared<ScriptedTabPrompter>();

    // Showing the bar always is a shared default: set by one case, every later case's bar would
    // stand with a single tab. Cases start from and leave it unset.
    void SetUp() override
    {
        UserDefaults::shared().remove(QStringLiteral("alwaysShowWorkspaceTabBar"));
        WindowFixture::SetUp();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        UserDefaults::shared().remove(QStringLiteral("alwaysShowWorkspaceTabBar"));
    }

    // width 840 gives a strip 800 wide (the track and the add button take 40).
    std::unique_ptr<ContentTabsViewController> makeTabs(int tabCount = 1, int width = 840)
    {
        auto tabs = std::make_unique<ContentTabsViewController>(url(tree.root()), url(tree.root()), url(tree.root()),
                                                                nullptr, &time);
        tabs->setAnimationsEnabled(false);
        tabs->setPrompter(prompter);
        tabs->setClock(time);
        tabs->resize(width, 500);
        tabs->loadInitialTab();
        tabs->show();
        for (int i = 1; i < tabCount; ++i)
            tabs->addTab(url(tree.root()));
        time.advance(20);
        return tabs;
    }

    static QStringList titles(const ContentTabsViewController &tabs)
    {
        QStringList list;
        for (const TabItem &tab : tabs.tabs())
            list << tab.title;
        return list;
    }

    static QStringList pillTitles(const ContentTabsViewController &tabs)
    {
        QStringList list;
        for (const TabPillView *pill : tabs.pills())
            list << pill->title;
        return list;
    }

    // Renames tab index through its dialog, answered at once.
    void rename(ContentTabsViewController &tabs, int index, const QString &name)
    {
        tabs.presentRenameTabDialog(index);
        ASSERT_TRUE(prompter->pendingRename);
        auto answer = std::exchange(prompter->pendingRename, nullptr);
        answer(name);
    }

    static std::unique_ptr<QMimeData> tabDragData(const QUuid &id)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(ContentTabsViewController::internalTabPasteboardType,
                      id.toString(QUuid::WithoutBraces).toUtf8());
        return data;
    }

    static WindowPane *leftPane(const TabItem &tab)
    {
        return tab.contentController->topPanesController()->leftPaneContainer();
    }
};
