#pragma once

#include "sidebar/SidebarItem.h"

#include <QList>
#include <QString>
#include <Qt>
#include <optional>
#include <utility>

class QMimeData;
class SidebarItemModel;

// Where a drag onto the sidebar would land and whether it may: the pure part of dropping onto
// the sidebar. A proposed drop is a target row (none: the top level of section headers) and a
// child index c: c >= 0 inserts among the target's children as the outline shows them now (a
// dragged row still counts); c = -1 drops onto the target row itself.
namespace SidebarDropRules {

// The drag types, one pasteboard format each holding one UTF-8 string.
inline const QString sectionHeaderDragType = QStringLiteral("com.vellumarch.sidebar.section-header");
inline const QString userFavoriteDragType = QStringLiteral("com.vellumarch.sidebar.item");
inline const QString systemSidebarDragType = QStringLiteral("com.vellumarch.sidebar.system-item");
inline const QString workspaceDragType = QStringLiteral("com.vellumarch.sidebar.workspace-item");
inline const QString setWorkspaceDragType = QStringLiteral("com.vellumarch.sidebar.set-workspace-item");
inline const QString workspaceSetDragType = QStringLiteral("com.vellumarch.sidebar.workspace-set-item");

enum class DragKind { sectionHeader, userFavorite, systemItem, workspace, setWorkspace, workspaceSet, files };

struct Proposal
{
    SidebarItem *target = nullptr;
    int childIndex = -1;
    bool operator==(const Proposal &) const = default;
};

// Where the pointer is against the row under it.
enum class Indicator { aboveItem, belowItem, onItem, viewport };
// The proposal for the pointer at indicator against row (none with viewport: below every row).
Proposal propose(const SidebarItemModel &model, SidebarItem *row, Indicator indicator, bool rowIsExpanded);

// The kind by the formats present, in a fixed order; none of them is a file drag.
DragKind dragKind(const QMimeData &data);
// The payload of a sidebar drag of kind.
QString payload(const QMimeData &data, DragKind kind);
// The local folders and files of a file drag (text/uri-list, file URLs only); none when the
// drag carries a URL that is not a local file.
std::optional<QList<QUrl>> localFileURLs(const QMimeData &data);

// The number of a header's rows that are system items.
int systemCount(const SidebarItem &header);
// The top-level position a dragged header goes to; none refuses.
std::optional<int> sectionHeaderDropIndex(const SidebarItemModel &model, const SidebarItem *target, int childIndex);
// The workspace set a workspace drag goes into, with its index (none: the end of the set).
std::optional<std::pair<QString, std::optional<qint64>>> workspaceSetDropTarget(const SidebarItemModel &model,
                                                                               const SidebarItem *target,
                                                                               int childIndex);
// The position among the user favourites for dropped folders; none appends.
std::optional<qint64> favoriteInsertionIndex(const SidebarItemModel &model, const SidebarItem *target, int childIndex);
// Plain workspace rows, or set rows, among the Workspaces header's children before childIndex.
qint64 workspaceInsertionIndex(const SidebarItem &workspacesHeader, int childIndex);
qint64 workspaceSetInsertionIndex(const SidebarItem &workspacesHeader, int childIndex);
// The first top-level header of favorites, workspaces or locations.
SidebarItem *favoritesHeader(const SidebarItemModel &model);
SidebarItem *workspacesHeader(const SidebarItemModel &model);

struct Validation
{
    Qt::DropAction action = Qt::IgnoreAction;
    std::optional<Proposal> retarget; // a header drag lands on the top level
};
Validation validate(const SidebarItemModel &model, DragKind kind, const Proposal &proposal);

// The stored position a shown system row's child index stands for: in front of the shown row
// at that index, or after the last shown row, so ids that are not shown (hidden ones) keep their
// places. None when the child index is past the shown rows.
std::optional<qint64> storedSystemPosition(const QStringList &storedOrder, const QStringList &shownOrder, int childIndex);

} // namespace SidebarDropRules
