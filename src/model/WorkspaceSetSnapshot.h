#pragma once

#include "model/WorkspaceSnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One saved workspace set: a named, ordered group of workspaces that opens as the workspace
// tabs of one window. The set holds its workspaces by value.
struct WorkspaceSetSnapshot
{
    QString id;
    QString name;
    QList<WorkspaceSnapshot> tabs;
    qint64 selectedIndex = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const WorkspaceSetSnapshot &) const = default;

    // selectedIndex brought into 0 ... max(count - 1, 0).
    void clampSelectedIndex();

    // A new list: every set's workspaces normalised and its selected index clamped.
    static QList<WorkspaceSetSnapshot> normalizeWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets,
                                                              const Clock &clock = Clock::system());

    QJsonObject toJson(StrictJson::Writer &writer) const;
    static bool read(const QJsonValue &value, WorkspaceSetSnapshot &out);
    static std::optional<QByteArray> encodeList(const QList<WorkspaceSetSnapshot> &sets);
    static std::optional<QList<WorkspaceSetSnapshot>> decodeList(const QByteArray &json);
};
