#include "model/WorkspaceSetSnapshot.h"

#include <algorithm>

void WorkspaceSetSnapshot::clampSelectedIndex()
{
    selectedIndex = std::clamp<qint64>(selectedIndex, 0, std::max<qint64>(tabs.size() - 1, 0));
}

QList<WorkspaceSetSnapshot> WorkspaceSetSnapshot::normalizeWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets,
                                                                         const Clock &clock)
{
    QList<WorkspaceSetSnapshot> result;
    result.reserve(sets.size());
    for (WorkspaceSetSnapshot set : sets) {
        set.tabs = WorkspaceSnapshot::normalizeWorkspaces(set.tabs, clock);
        set.clampSelectedIndex();
        result.append(std::move(set));
    }
    return result;
}

QJsonObject WorkspaceSetSnapshot::toJson(StrictJson::Writer &writer) const
{
    QJsonArray workspaces;
    for (const WorkspaceSnapshot &workspace : tabs)
        workspaces.append(workspace.toJson(writer));
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("tabs"), workspaces},
        {QStringLiteral("selectedIndex"), selectedIndex},
        {QStringLiteral("createdAt"), writer.date(createdAt)},
        {QStringLiteral("updatedAt"), writer.date(updatedAt)},
    };
}

namespace {

bool readWorkspaces(const QJsonValue &value, QList<WorkspaceSnapshot> &out)
{
    return StrictJson::toList(value, out, WorkspaceSnapshot::read);
}

} // namespace

bool WorkspaceSetSnapshot::read(const QJsonValue &value, WorkspaceSetSnapshot &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    WorkspaceSetSnapshot set;
    using J = StrictJson;
    const bool ok = J::required(o, QStringLiteral("id"), set.id, J::toString)
        && J::required(o, QStringLiteral("name"), set.name, J::toString)
        && J::required(o, QStringLiteral("tabs"), set.tabs, readWorkspaces)
        && J::required(o, QStringLiteral("selectedIndex"), set.selectedIndex, J::toInteger)
        && J::required(o, QStringLiteral("createdAt"), set.createdAt, J::toDate)
        && J::required(o, QStringLiteral("updatedAt"), set.updatedAt, J::toDate);
    if (!ok)
        return false;
    out = std::move(set);
    return true;
}

std::optional<QByteArray> WorkspaceSetSnapshot::encodeList(const QList<WorkspaceSetSnapshot> &sets)
{
    StrictJson::Writer writer;
    QJsonArray array;
    for (const WorkspaceSetSnapshot &set : sets)
        array.append(set.toJson(writer));
    if (!writer.ok())
        return std::nullopt;
    return StrictJson::serialize(array);
}

std::optional<QList<WorkspaceSetSnapshot>> WorkspaceSetSnapshot::decodeList(const QByteArray &json)
{
    const auto parsed = StrictJson::parse(json);
    QList<WorkspaceSetSnapshot> sets;
    if (!parsed || !StrictJson::toList(*parsed, sets, WorkspaceSetSnapshot::read))
        return std::nullopt;
    return sets;
}
