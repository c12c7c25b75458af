#pragma once

#include "sidebar/SidebarDropRules.h"
#include "sidebar/SidebarItem.h"
#include "sidebar/SidebarSection.h"
#include "sidebar/SidebarViewControllerDelegate.h"
#include "sidebar/SidebarWorkspaceAction.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

class FavoritesManager;
class QMenu;
class QMimeData;
class Scheduler;
class Settings;
class SidebarItemDelegate;
class SidebarItemModel;
class SidebarOutlineView;
class SidebarServices;
class SidebarTreeBuilder;
class WorkspaceLibrary;

// The window's sidebar: one header per section (Favorites, Workspaces, Locations, Network) in
// the user's order with the section's rows below it. It rebuilds itself on the favourites,
// network servers, sidebar visibility, workspace library and volume changes, and on nothing
// else; its selection follows the active pane without opening anything; choosing a location
// opens it through the delegate, and workspace rows act on clicks and Return as the user set.
// Its rows can be reordered by drag, a favourite dragged out of its section is removed, folders
// dropped on Favorites become favourites, and each row has a context menu of its commands.
class SidebarViewController : public QWidget
{
    Q_OBJECT
public:
    struct Environment
    {
        Settings *settings;
        WorkspaceLibrary *library;
        FavoritesManager *favorites;
        SidebarServices *services;
        Scheduler *scheduler;
    };
    // The shared stores and the system's services.
    static Environment systemEnvironment();

    explicit SidebarViewController(QWidget *parent = nullptr);
    SidebarViewController(const Environment &environment, QWidget *parent);
    ~SidebarViewController() override;

    // Held weakly: nothing is called once guard has died.
    void setDelegate(SidebarViewControllerDelegate *delegate, QObject *guard);

    SidebarOutlineView *outlineView() const { return m_outline; }
    SidebarItemModel *model() const { return m_model; }
    const QList<SidebarItemPtr> &items() const;

    // Reloads.
    void reloadSidebar();
    void reloadPreservingState();
    void applySectionOrder(QList<SidebarItemPtr> &items) const;
    void saveSectionOrder() const;
    void buildFavoritesSection();
    void buildLocationsSection();
    void reloadVolumes();
    void reloadNetworkServers();
    void selectWorkspaceRow(const std::optional<QString> &workspaceID, const std::optional<QString> &setID,
                            const std::optional<QString> &parentSetID);
    SidebarItem *findWorkspaceItem(const QString &workspaceID, const std::optional<QString> &parentSetID) const;
    SidebarItem *topLevelHeader(SidebarSection section) const;
    bool isItemInSection(const SidebarItem *item, SidebarSection section) const;

    // The active pane's folder; an invalid url clears the selection. Opens nothing.
    void selectItemMatchingURL(const QUrl &url);
    // The URL of the selected row; invalid when no row with a URL is selected.
    QUrl selectedURL() const;
    bool rowMatchesPath(const SidebarItem *item, const QString &normalizedPath) const;

    // Clicks and keys (called by the outline).
    void handleSelectionChange(bool byMouse);
    void activateItem(SidebarItem *clicked);
    void handleMouseDown(SidebarItem *item, int clickCount);
    void performWorkspaceDoubleClick();
    void openSelectedWorkspace();
    bool hasPendingWorkspaceSingleClick() const { return m_pendingSingleClick.has_value(); }

    // Context menu and commands.
    std::unique_ptr<QMenu> makeContextMenu(const SidebarItemPtr &item);
    QString ejectMenuTitle(const SidebarItem &item) const;
    bool workspaceSetHasTabs(const SidebarItem &item) const;
    void showEnclosingFolder(const SidebarItem &item);
    void hideSystemItem(const SidebarItem &item);
    void removeFavorite(const SidebarItem &item);
    void ejectVolume(const QUrl &url);
    void connectToServer(const SidebarItem &item);
    void emptyTrash(const QUrl &trashFolder);
    void performWorkspaceItemAction(const SidebarItem &item, SidebarWorkspaceAction action);

    // Dragging out.
    std::unique_ptr<QMimeData> pasteboardWriter(SidebarItem *item);
    SidebarItemPtr draggedFavoriteItem() const { return m_draggedFavoriteItem; }
    bool isPointInFavoritesSection(const QPoint &viewportPoint) const;
    void setDraggedFavoriteHidden();
    // How the drag of a favourite ended: result is what the drop target did.
    void favoriteDragEnded(Qt::DropAction result);

    // Dropping onto.
    SidebarDropRules::Validation validateDrop(const QMimeData &data, const SidebarDropRules::Proposal &proposal) const;
    bool acceptDrop(const QMimeData &data, const SidebarDropRules::Proposal &proposal);

private:
    void setUpOutlineView();
    void observeNotifications();
    void expandTopLevel();
    void replaceSectionChildren(SidebarItem *header, QList<SidebarItemPtr> children);
    void selectExactly(SidebarItem *item);
    void deselectAll();
    void cancelPendingSingleClick();
    void scheduleWorkspaceSingleClick(SidebarItem *item);
    void performWorkspaceSingleClick(SidebarItem *item);
    void applyClickBehavior(SidebarItem *item, bool doubleClick);
    QList<QUrl> loadFavoriteURLs() const;
    SidebarViewControllerDelegate *delegate() const;
    bool acceptSystemItemDrop(const QString &rawID, SidebarItem *target, int childIndex);
    bool acceptSectionHeaderDrop(const QString &key, const SidebarDropRules::Proposal &proposal);
    bool acceptFileDrop(const QMimeData &data, const SidebarDropRules::Proposal &proposal);

    Environment m_env;
    std::unique_ptr<SidebarTreeBuilder> m_builder;
    SidebarItemModel *m_model = nullptr;
    SidebarOutlineView *m_outline = nullptr;
    SidebarItemDelegate *m_itemDelegate = nullptr;
    SidebarViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_isSynchronizingSelection = false;
    QList<QUrl> m_lastFavoriteURLs;
    std::optional<quint64> m_pendingSingleClick;
    SidebarItemPtr m_draggedFavoriteItem;
    std::optional<QPersistentModelIndex> m_draggedItemOriginalIndex;
};
