#pragma once

#include <QString>
#include <QUrl>

class QMenu;

// What a pane header reports to its pane. Every user action on the header goes through here.
class PaneHeaderViewDelegate
{
public:
    virtual ~PaneHeaderViewDelegate() = default;

    virtual void paneHeaderDidSelectTab(const QString &tabID) = 0;
    virtual void paneHeaderDidRequestCloseTab(const QString &tabID) = 0;
    virtual void paneHeaderDidRequestNewTab() = 0;
    // The tab's context menu; the header deletes it after it closes. Null for none.
    virtual QMenu *paneHeaderMenuForTab(const QString &tabID) = 0;
    virtual void paneHeaderDidChooseHierarchyURL(const QUrl &folder) = 0;
    // Whether a tab dragged from the pane with that drag id may be dropped here.
    virtual bool paneHeaderCanAcceptPaneTab(const QString &sourcePaneID) = 0;
    virtual void paneHeaderDidDropOwnTab(const QString &tabID, int index) = 0;
    // Answers whether a pane took the tab (a refused move, or a source pane that is not in this
    // window, leaves the drop refused).
    virtual bool paneHeaderDidDropPaneTab(const QString &sourcePaneID, const QString &tabID, int index) = 0;
};
