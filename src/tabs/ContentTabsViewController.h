#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QUrl>
#include <optional>

class ContentSplitViewController;
class WindowPaneOwner;
struct WorkspaceSetSnapshot;
struct WorkspaceSnapshot;

// One workspace tab of a window: its pane layout and its name.
struct TabItem
{
    QString id;
    QString title;
    QPointer<ContentSplitViewController> contentController;
    std::optional<QString> linkedWorkspaceID;
};

class ContentTabsViewControllerDelegate
{
public:
    virtual ~ContentTabsViewControllerDelegate() = default;
    // The selected tab's content has just become the visible content.
    virtual void contentTabsDidShowContent(ContentSplitViewController *content) = 0;
};

// The workspace tabs of a window: every tab owns one pane layout, and the selected one is shown.
// This container has no tab strip yet; the window's commands add, close and switch tabs.
class ContentTabsViewController : public QStackedWidget
{
    Q_OBJECT
public:
    // The first tab's left, right and bottom panes start at these folders.
    ContentTabsViewController(const QUrl &initialLeftURL, const QUrl &initialRightURL, const QUrl &initialBottomURL,
                              QWidget *parent = nullptr);

    const QList<TabItem> &tabs() const { return m_tabs; }
    int selectedIndex = 0;
    bool userTabBarVisible = false;
    bool temporaryTabBarVisibleForDrag = false;

    void setDelegate(ContentTabsViewControllerDelegate *delegate, QObject *guard);
    void setPaneDelegate(WindowPaneOwner *owner, QObject *guard);
    // Hands the pane delegate to every tab's panes.
    void propagatePaneDelegate();
    QList<ContentSplitViewController *> allContentControllers() const;

    // Makes the first tab when there is none yet (the owner calls it once it is ready to be told).
    void loadInitialTab();
    void addTab(const QUrl &url, const std::optional<QString> &title, bool registerUndo);
    // The removed tab, or none (index out of range, or the only tab when that is not allowed).
    std::optional<TabItem> closeTab(int index, bool allowClosingLastTab, bool registerUndo);
    // Removes every tab's content and makes tab the only, selected tab.
    void replaceAllTabs(const TabItem &tab);
    // A new tab showing a saved workspace as stored: its folders, pane tabs, three-pane mode,
    // sizes and active pane; linked to the workspace's id.
    TabItem makeTabItem(const WorkspaceSnapshot &snapshot);
    // Puts tab in place of the tab at index and shows it; an index outside the list changes nothing.
    void replaceTab(int index, const TabItem &tab);
    // Shows a workspace in the selected tab, or in a new tab after it.
    void loadWorkspace(const WorkspaceSnapshot &snapshot, bool inNewTab);
    // Shows a set's workspaces as this window's tabs, or after its tabs; an empty set changes
    // nothing.
    void loadWorkspaceSet(const WorkspaceSetSnapshot &set, bool appending);
    void selectPreviousTab();
    void selectNextTab();
    void showSelectedTabContent();
    void scrollSelectedTabToVisible(bool animated) { Q_UNUSED(animated); }

private:
    QString nextUntitledName() const;
    void appendTab(ContentSplitViewController *content, const QString &title);

    QUrl m_initialLeft;
    QUrl m_initialRight;
    QUrl m_initialBottom;
    QList<TabItem> m_tabs;
    ContentTabsViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    WindowPaneOwner *m_paneOwner = nullptr;
    QPointer<QObject> m_paneOwnerGuard;
};
