#include "model/WorkspacePaneTabSnapshot.h"

QJsonObject WorkspacePaneTabSnapshot::toJson(StrictJson::Writer &writer) const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("pane"), pane.toJson()},
        {QStringLiteral("createdAt"), writer.date(createdAt)},
        {QStringLiteral("updatedAt"), writer.date(updatedAt)},
    };
}

bool WorkspacePaneTabSnapshot::read(const QJsonValue &value, WorkspacePaneTabSnapshot &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    WorkspacePaneTabSnapshot tab;
    const bool ok = StrictJson::required(object, QStringLiteral("id"), tab.id, StrictJson::toString)
        && StrictJson::required(object, QStringLiteral("title"), tab.title, StrictJson::toString)
        && StrictJson::required(object, QStringLiteral("pane"), tab.pane, WorkspacePaneSnapshot::read)
        && StrictJson::required(object, QStringLiteral("createdAt"), tab.createdAt, StrictJson::toDate)
        && StrictJson::required(object, QStringLiteral("updatedAt"), tab.updatedAt, StrictJson::toDate);
    if (!ok)
        return false;
    out = std::move(tab);
    return true;
}
