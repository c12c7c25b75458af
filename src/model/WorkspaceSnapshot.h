#pragma once

#include "model/InitialPaneMode.h"
#include "model/StrictJson.h"
#include "model/WorkspaceActivePane.h"
#include "model/WorkspacePaneSnapshot.h"
#include "model/WorkspacePaneTabSnapshot.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One saved workspace: the layout of one workspace tab of a main window.
//
// Each pane position is described twice: by its top-level pane (what it shows) and by its
// optional tab list with the active tab's id. The operations below keep the two in agreement;
// "now" is read from the given clock.
struct WorkspaceSnapshot
{
    using PaneTabs = QList<WorkspacePaneTabSnapshot>;
    using PaneChange = std::function<void(WorkspacePaneSnapshot &)>;

    // A pane position holds at most this many tabs, as the pane's tab strip does.
    static constexpr qsizetype paneTabLimit = 5;

    QString id;
    QString name;
    WorkspacePaneSnapshot leftPane;
    WorkspacePaneSnapshot rightPane;
    std::optional<WorkspacePaneSnapshot> bottomPane;
    bool isThreePaneMode = false;
    WorkspaceActivePane activePane = WorkspaceActivePane::left;
    double topPanesHeight = 0;
    double bottomPaneHeight = 0;
    double leftPaneWidth = 0;
    double rightPaneWidth = 0;
    std::optional<double> preferredWindowWidth;
    std::optional<double> preferredWindowHeight;
    std::optional<PaneTabs> leftPaneTabs;
    std::optional<PaneTabs> rightPaneTabs;
    std::optional<PaneTabs> bottomPaneTabs;
    std::optional<QString> activeLeftPaneTabID;
    std::optional<QString> activeRightPaneTabID;
    std::optional<QString> activeBottomPaneTabID;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const WorkspaceSnapshot &) const = default;

    // The pane shown at position: the active tab's pane when there is one, else the top-level
    // pane (the left pane for a missing bottom pane).
    WorkspacePaneSnapshot activePaneSnapshot(WorkspaceActivePane position) const;
    // Writes pane into the active tab of position, if that tab exists; never the top level.
    void setActiveTabPane(const WorkspacePaneSnapshot &pane, WorkspaceActivePane position,
                          const Clock &clock = Clock::system());
    // Repairs the tab list and active id of position and copies the top-level pane into the
    // active tab. Does nothing for the bottom of a two-pane workspace without a bottom pane.
    void ensurePaneTabs(WorkspaceActivePane position, const Clock &clock = Clock::system());
    // Applies change to the tab tabID of position, or to the shown pane, keeping the top level
    // and the tabs in agreement.
    void modifyPane(WorkspaceActivePane position, const std::optional<QString> &tabID, const PaneChange &change,
                    const Clock &clock = Clock::system());
    void setPaneMode(WorkspaceActivePane position, const std::optional<QString> &tabID, InitialPaneMode mode,
                     const Clock &clock = Clock::system());
    // Brings this workspace into normal form (see normalizeWorkspaces).
    void normalize(const Clock &clock = Clock::system());

    // A new list, each workspace with 1 to 5 tabs for left and right (and bottom in three-pane
    // mode), valid active ids, and active tabs equal to the top-level panes; a two-pane
    // workspace loses its bottom tabs.
    static QList<WorkspaceSnapshot> normalizeWorkspaces(const QList<WorkspaceSnapshot> &workspaces,
                                                        const Clock &clock = Clock::system());

    QJsonObject toJson(StrictJson::Writer &writer) const;
    static bool read(const QJsonValue &value, WorkspaceSnapshot &out);
    // A list is one JSON array; nothing when a number is not finite.
    static std::optional<QByteArray> encodeList(const QList<WorkspaceSnapshot> &workspaces);
    // Nothing when any element is unreadable.
    static std::optional<QList<WorkspaceSnapshot>> decodeList(const QByteArray &json);

    // The tab list and active tab id of a position.
    std::optional<PaneTabs> &tabsAt(WorkspaceActivePane position);
    const std::optional<PaneTabs> &tabsAt(WorkspaceActivePane position) const;
    std::optional<QString> &activeTabIDAt(WorkspaceActivePane position);
    const std::optional<QString> &activeTabIDAt(WorkspaceActivePane position) const;
    // The top-level pane of a position (bottom sets bottomPane).
    void setTopLevelPane(WorkspaceActivePane position, const WorkspacePaneSnapshot &pane);
    // The title of a new tab on a folder: the folder's own name, else the position's title.
    static QString newTabTitle(const QString &directoryPath, WorkspaceActivePane position);

private:
    void modifyShownPane(WorkspaceActivePane position, const PaneChange &change, const Clock &clock);
};
