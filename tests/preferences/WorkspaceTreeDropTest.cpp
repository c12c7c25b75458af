#include "preferences/WorkspaceTreeDrop.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkspaceTreeDrop::Kind;

WorkspaceTreeNode node(const QString &id, WorkspaceTreeNodeKind kind, QList<WorkspaceTreeNode> children = {})
{
    return {id, id, kind, std::nullopt, children};
}

// Workspaces A, B, C, then set X holding D and set Y (child indexes 0 to 5).
QList<WorkspaceTreeNode> roots()
{
    return {node("ws:A", WorkspaceTreeNodeKind::workspace), node("ws:B", WorkspaceTreeNodeKind::workspace),
            node("ws:C", WorkspaceTreeNodeKind::workspace),
            node("set:X", WorkspaceTreeNodeKind::workspaceSet,
                 {node("setws:X|D", WorkspaceTreeNodeKind::workspaceInSet)}),
            node("set:Y", WorkspaceTreeNodeKind::workspaceSet)};
}

WorkspaceTreeDrop reorder(Kind kind, qint64 from, qint64 to)
{
    WorkspaceTreeDrop drop;
    drop.kind = kind;
    drop.from = from;
    drop.to = to;
    return drop;
}

WorkspaceTreeDrop move(Kind kind, QString workspace, QString set, QString destination, std::optional<qint64> position)
{
    WorkspaceTreeDrop drop;
    drop.kind = kind;
    drop.workspaceID = workspace;
    drop.setID = set;
    drop.destinationSetID = destination;
    drop.position = position;
    return drop;
}

TEST(WorkspaceTreeDropTest, DropsOnTheTree)
{
    const QList<WorkspaceTreeNode> tree = roots();
    const WorkspaceTreeNode *x = &tree[3];
    const WorkspaceTreeNode *y = &tree[4];
    const WorkspaceTreeNode *a = &tree[0];
    const WorkspaceTreeNode *d = &tree[3].children[0];
    struct Case
    {
        const char *name;
        QString payload;
        const WorkspaceTreeNode *parent;
        int index;
        bool offered;
        std::optional<WorkspaceTreeDrop> result;
    };
    const Case cases[] = {
        {"A between C and X", "ws:A", nullptr, 3, true, reorder(Kind::moveWorkspace, 0, 3)},
        {"C above itself", "ws:C", nullptr, 2, true, std::nullopt},
        {"C below itself", "ws:C", nullptr, 3, true, std::nullopt},
        {"B after Y", "ws:B", nullptr, 5, true, reorder(Kind::moveWorkspace, 1, 3)},
        {"Y before A", "set:Y", nullptr, 0, true, reorder(Kind::moveWorkspaceSet, 1, 0)},
        {"X after Y", "set:X", nullptr, 5, true, reorder(Kind::moveWorkspaceSet, 0, 2)},
        {"X among the workspaces", "set:Y", nullptr, 1, true, reorder(Kind::moveWorkspaceSet, 1, 0)},
        {"B on X", "ws:B", x, -1, true, move(Kind::moveWorkspaceToSet, "B", "X", {}, std::nullopt)},
        {"B into X at 1", "ws:B", x, 1, true, move(Kind::moveWorkspaceToSet, "B", "X", {}, 1)},
        {"D at index 1", "setws:X|D", nullptr, 1, true, move(Kind::extractWorkspaceFromSet, "D", "X", {}, 1)},
        {"D after Y", "setws:X|D", nullptr, 5, true, move(Kind::extractWorkspaceFromSet, "D", "X", {}, 3)},
        {"D on Y", "setws:X|D", y, -1, true, move(Kind::moveWorkspaceBetweenSets, "D", "X", "Y", std::nullopt)},
        {"D on its own set", "setws:X|D", x, -1, true, move(Kind::moveWorkspaceBetweenSets, "D", "X", "X", std::nullopt)},
        {"Y into X", "set:Y", x, 0, false, std::nullopt},
        {"Y on X", "set:Y", x, -1, false, std::nullopt},
        {"B on workspace A", "ws:B", a, -1, false, std::nullopt},
        {"B on D", "ws:B", d, -1, false, std::nullopt},
        {"setws without bar", "setws:XD", nullptr, 0, true, std::nullopt},
        {"setws without workspace", "setws:X|", nullptr, 0, true, std::nullopt},
        {"setws without set", "setws:|D", y, -1, true, std::nullopt},
        {"workspace not in the tree", "ws:Q", nullptr, 0, true, std::nullopt},
        {"other payload", "file:///tmp", nullptr, 0, false, std::nullopt},
        {"top level on nothing", "ws:A", nullptr, -1, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkspaceTreeDrop::validate(c.payload, c.parent, c.index), c.offered);
        EXPECT_EQ(WorkspaceTreeDrop::resolve(c.payload, tree, c.parent, c.index), c.result);
    }
}

TEST(WorkspaceTreeDropTest, SetWorkspaceIdentifierSplitsAtTheFirstBar)
{
    EXPECT_EQ(WorkspaceTreeDrop::parseSetWorkspaceID("setws:S|W|2"), std::pair(QString("S"), QString("W|2")));
    EXPECT_FALSE(WorkspaceTreeDrop::parseSetWorkspaceID("setws:S"));
    EXPECT_FALSE(WorkspaceTreeDrop::parseSetWorkspaceID("ws:S|W"));
}

} // namespace
