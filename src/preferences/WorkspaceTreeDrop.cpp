#include "preferences/WorkspaceTreeDrop.h"

#include <algorithm>

namespace {

const QString workspacePrefix = QStringLiteral("ws:");
const QString setPrefix = QStringLiteral("set:");
const QString setWorkspacePrefix = QStringLiteral("setws:");

bool isSetRow(const WorkspaceTreeNode *node)
{
    return node && node->kind == WorkspaceTreeNodeKind::workspaceSet && node->id.startsWith(setPrefix);
}

// The position among the top-level rows of kind of the row with that identifier.
std::optional<qint64> rootIndex(const QList<WorkspaceTreeNode> &roots, const QString &id, WorkspaceTreeNodeKind kind)
{
    qint64 position = -1;
    for (const WorkspaceTreeNode &root : roots) {
        if (root.kind == kind)
            ++position;
        if (root.id == id)
            return root.kind == kind ? std::optional<qint64>(position) : std::nullopt;
    }
    return std::nullopt;
}

// The number of top-level rows of kind before child index (clamped to the rows).
qint64 insertionIndex(const QList<WorkspaceTreeNode> &roots, int index, WorkspaceTreeNodeKind kind)
{
    const qsizetype end = std::clamp<qsizetype>(index, 0, roots.size());
    return std::count_if(roots.begin(), roots.begin() + end,
                         [kind](const WorkspaceTreeNode &root) { return root.kind == kind; });
}

std::optional<qint64> positionInSet(int index)
{
    return index >= 0 ? std::optional<qint64>(index) : std::nullopt;
}

} // namespace

std::optional<std::pair<QString, QString>> WorkspaceTreeDrop::parseSetWorkspaceID(const QString &identifier)
{
    if (!identifier.startsWith(setWorkspacePrefix))
        return std::nullopt;
    const QString rest = identifier.mid(setWorkspacePrefix.size());
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return std::nullopt;
    const QString setID = rest.left(bar);
    const QString workspaceID = rest.mid(bar + 1);
    if (setID.isEmpty() || workspaceID.isEmpty())
        return std::nullopt;
    return std::pair(setID, workspaceID);
}

bool WorkspaceTreeDrop::validate(const QString &payload, const WorkspaceTreeNode *parent, int index)
{
    const bool betweenTopLevelRows = !parent && index >= 0;
    if (payload.startsWith(setPrefix))
        return betweenTopLevelRows;
    if (payload.startsWith(workspacePrefix) || payload.startsWith(setWorkspacePrefix))
        return betweenTopLevelRows || (parent && parent->kind == WorkspaceTreeNodeKind::workspaceSet);
    return false;
}

std::optional<WorkspaceTreeDrop> WorkspaceTreeDrop::resolve(const QString &payload, const QList<WorkspaceTreeNode> &roots,
                                                            const WorkspaceTreeNode *parent, int index)
{
    WorkspaceTreeDrop drop;
    if (payload.startsWith(setPrefix)) {
        if (parent || index < 0)
            return std::nullopt;
        const auto from = rootIndex(roots, payload, WorkspaceTreeNodeKind::workspaceSet);
        if (!from)
            return std::nullopt;
        const qint64 to = insertionIndex(roots, index, WorkspaceTreeNodeKind::workspaceSet);
        if (to == *from || to == *from + 1)
            return std::nullopt;
        drop.kind = Kind::moveWorkspaceSet;
        drop.from = *from;
        drop.to = to;
        return drop;
    }
    if (payload.startsWith(workspacePrefix)) {
        drop.workspaceID = payload.mid(workspacePrefix.size());
        const auto from = rootIndex(roots, payload, WorkspaceTreeNodeKind::workspace);
        if (!from)
            return std::nullopt;
        if (isSetRow(parent)) {
            drop.kind = Kind::moveWorkspaceToSet;
            drop.setID = parent->id.mid(setPrefix.size());
            drop.position = positionInSet(index);
            return drop;
        }
        if (parent || index < 0)
            return std::nullopt;
        const qint64 to = insertionIndex(roots, index, WorkspaceTreeNodeKind::workspace);
        if (to == *from || to == *from + 1)
            return std::nullopt;
        drop.kind = Kind::moveWorkspace;
        drop.workspaceID.clear();
        drop.from = *from;
        drop.to = to;
        return drop;
    }
    if (payload.startsWith(setWorkspacePrefix)) {
        const auto ids = parseSetWorkspaceID(payload);
        if (!ids)
            return std::nullopt;
        drop.setID = ids->first;
        drop.workspaceID = ids->second;
        if (isSetRow(parent)) {
            drop.kind = Kind::moveWorkspaceBetweenSets;
            drop.destinationSetID = parent->id.mid(setPrefix.size());
            drop.position = positionInSet(index);
            return drop;
        }
        if (parent || index < 0)
            return std::nullopt;
        drop.kind = Kind::extractWorkspaceFromSet;
        drop.position = insertionIndex(roots, index, WorkspaceTreeNodeKind::workspace);
        return drop;
    }
    return std::nullopt;
}
