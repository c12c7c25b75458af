#include "preferences/WorkspaceTreeNode.h"

#include <algorithm>

bool WorkspaceTreeNode::operator==(const WorkspaceTreeNode &other) const
{
    return id == other.id && name == other.name && kind == other.kind && detail == other.detail
           && std::equal(children.begin(), children.end(), other.children.begin(), other.children.end());
}
