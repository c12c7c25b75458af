#pragma once

#include "model/AppAppearance.h"
#include "model/AppLanguage.h"
#include "model/CompletionNotificationThreshold.h"
#include "model/DropZoneCleanupMode.h"
#include "model/EnterKeyBehavior.h"
#include "model/FileTemplate.h"
#include "model/InitialPaneSettings.h"
#include "model/ListMove.h"
#include "model/NotificationFolderDestination.h"
#include "model/SystemSidebarItemID.h"
#include "model/WindowSize.h"
#include "model/WindowState.h"
#include "model/WorkspaceExpansionBehavior.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class UserDefaults;

// The one store of user settings. Every setting is one key of the user defaults; each getter
// reads its key at every call and each setter writes it, with no cache in between, so a value
// written anywhere is seen everywhere on the next read.
//
// Keys are read in one of three ways: strict (only a stored value of the setting's own type
// counts, anything else reads as the default), present (a missing key reads as the default,
// anything stored goes through the defaults' own conversions) and plain (the defaults' own
// reading, where a missing key reads as false, 0 or empty). Setters post the app notifications
// named in their comments on NotificationCenter::shared(). Main thread only.
class Settings
{
public:
    // Applies an appearance to the running application; the widget layer installs it.
    using AppearanceApplier = std::function<void(AppAppearance)>;

    // Over UserDefaults::shared(); created on first use and kept for the life of the process.
    static Settings &shared();

    explicit Settings(UserDefaults &defaults);

    UserDefaults &defaults() const { return m_defaults; }

    // Strict, default true. Setting the value it already reads as stores and posts nothing;
    // otherwise posts developmentSupportVisibilityChanged.
    bool showDevelopmentSupport() const;
    void setShowDevelopmentSupport(bool show);

    bool showErrorToasts() const; // strict, default true
    void setShowErrorToasts(bool show);
    bool showCompletionToasts() const; // strict, default true
    void setShowCompletionToasts(bool show);

    // Strict; a stored number of seconds that is no case reads as tenSeconds.
    CompletionNotificationThreshold completionNotificationThreshold() const;
    void setCompletionNotificationThreshold(CompletionNotificationThreshold threshold);

    // Plain; only "newWindow" reads as newWindow.
    NotificationFolderDestination notificationFolderDestination() const;
    void setNotificationFolderDestination(NotificationFolderDestination destination);

    // Takes effect at the next start.
    AppLanguage appLanguage() const;
    void setAppLanguage(AppLanguage language);

    // Stores the choice and applies it to the running application at once (through the
    // installed applier). The stored value is read at start with loadAppAppearance.
    void setAppAppearance(AppAppearance appearance);
    void setAppearanceApplier(AppearanceApplier applier);

    // The JSON records: undecodable or missing data reads as the built-in value (or absent);
    // setters store, then flush the defaults to disk; a value that cannot be encoded stores
    // and flushes nothing.
    WindowState windowState() const;
    void setWindowState(const WindowState &state);
    std::optional<WindowSize> lastResizedWindowSize() const;
    void setLastResizedWindowSize(const std::optional<WindowSize> &size);
    InitialPaneSettings initialPaneSettings() const;
    void setInitialPaneSettings(const InitialPaneSettings &settings);
    // A stored empty list stays empty.
    QList<FileTemplate> fileTemplates() const;
    void setFileTemplates(const QList<FileTemplate> &templates);

    DropZoneCleanupMode dropZoneCleanupMode() const; // plain
    void setDropZoneCleanupMode(DropZoneCleanupMode mode);

    // The texts of the hidden system items (plain). Changing them posts nothing: the callers
    // post sidebarVisibilityChanged.
    QSet<QString> hiddenSidebarItems() const;
    void setSidebarItemHidden(SystemSidebarItemID id, bool hidden);
    bool isSidebarItemVisible(SystemSidebarItemID id) const;

    // Orders of the sidebar's system items and sections, always merged with the built-in order:
    // unknown and foreign entries dropped, duplicates kept at their first place, missing ones
    // appended. The moves post nothing.
    QList<SystemSidebarItemID> sidebarFavoriteOrder() const;
    void setSidebarFavoriteOrder(const QList<SystemSidebarItemID> &order);
    QList<SystemSidebarItemID> sidebarLocationOrder() const;
    void setSidebarLocationOrder(const QList<SystemSidebarItemID> &order);
    QStringList sidebarSectionOrder() const;
    void setSidebarSectionOrder(const QStringList &order);
    void moveSidebarFavorite(qint64 from, qint64 to);
    void moveSidebarLocation(qint64 from, qint64 to);

    static QList<SystemSidebarItemID> builtInFavoriteOrder();
    static QList<SystemSidebarItemID> builtInLocationOrder();
    static QStringList builtInSectionOrder();

    template <typename T>
    static QList<T> mergeSidebarOrder(const QList<T> &stored, const QList<T> &builtIn)
    {
        QList<T> merged;
        for (const T &entry : stored) {
            if (builtIn.contains(entry) && !merged.contains(entry))
                merged.append(entry);
        }
        for (const T &entry : builtIn) {
            if (!merged.contains(entry))
                merged.append(entry);
        }
        return merged;
    }

    // Moves the entry at from to before position to (a position in the list before the move;
    // the length means the end). False, and no change, when either index is out of range.
    template <typename T>
    static bool moveSidebarItem(QList<T> &list, qint64 from, qint64 to)
    {
        return ListMove::move(list, from, to);
    }

    bool searchInRightPane() const; // present, default true
    void setSearchInRightPane(bool on);

    EnterKeyBehavior enterKeyBehavior() const; // plain, unknown reads as rename
    void setEnterKeyBehavior(EnterKeyBehavior behavior);

    WorkspaceExpansionBehavior workspaceSingleClickBehavior() const; // present, default newTab
    void setWorkspaceSingleClickBehavior(WorkspaceExpansionBehavior behavior);
    WorkspaceExpansionBehavior workspaceDoubleClickBehavior() const; // present, default none
    void setWorkspaceDoubleClickBehavior(WorkspaceExpansionBehavior behavior);

    bool showStatusBar() const; // present, default false
    void setShowStatusBar(bool show);
    bool showPaneHeader() const; // present, default true; posts paneHeaderVisibilityChanged
    void setShowPaneHeader(bool show);
    // Present, default true; posts dropZoneToolbarBadgeVisibilityChanged.
    bool showDropZoneToolbarBadgeCount() const;
    void setShowDropZoneToolbarBadgeCount(bool show);
    bool alwaysShowWorkspaceTabBar() const; // present, default false
    void setAlwaysShowWorkspaceTabBar(bool show);

    // Present, default 48, clamped to 32 ... 384. Every set stores the clamped value and posts
    // iconDisplaySizeChanged with it under "size".
    double globalIconDisplaySize() const;
    void setGlobalIconDisplaySize(double size);
    static constexpr double minimumIconDisplaySize = 32;
    static constexpr double maximumIconDisplaySize = 384;
    static constexpr double defaultIconDisplaySize = 48;

    // Newest first. Reading returns only the entries that are existing folders now, without
    // rewriting the stored list; storing keeps at most the first 9.
    QStringList recentFolderPaths() const;
    void setRecentFolderPaths(const QStringList &paths);
    static constexpr qsizetype recentFolderLimit = 9;

    // Present, default true; each setter posts sidebarVisibilityChanged.
    bool showWorkspaceSidebarSection() const;
    void setShowWorkspaceSidebarSection(bool show);
    bool showWorkspaceSetSidebarSection() const;
    void setShowWorkspaceSetSidebarSection(bool show);
    bool showWorkspaceSetItemCount() const;
    void setShowWorkspaceSetItemCount(bool show);

private:
    bool strictBool(const QString &key, bool fallback) const;
    bool presentBool(const QString &key, bool fallback) const;
    std::optional<qint64> strictInteger(const QString &key) const;
    void storeData(const QString &key, const std::optional<QByteArray> &data);
    QList<SystemSidebarItemID> readItemOrder(const QString &key, const QList<SystemSidebarItemID> &builtIn) const;
    void storeItemOrder(const QString &key, const QList<SystemSidebarItemID> &order,
                        const QList<SystemSidebarItemID> &builtIn);
    static double clampIconSize(double size);

    UserDefaults &m_defaults;
    AppearanceApplier m_applyAppearance;
};
