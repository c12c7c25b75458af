#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The state of one pane inside a saved workspace or a pane tab.
struct WorkspacePaneSnapshot
{
    QString directoryPath;
    qint64 viewMode = 0; // list 0, icon 1, column 2
    QStringList selectedPaths;
    std::optional<QStringList> columnSelectionPaths;
    std::optional<QString> activeDirectoryPath;
    std::optional<bool> isDropZoneMode;
    std::optional<qint64> dropZoneViewMode; // list 0, icon 1
    std::optional<QByteArray> selectedBookmarkData;

    bool operator==(const WorkspacePaneSnapshot &) const = default;

    // Absent optional fields are left out.
    QJsonObject toJson() const;
    static std::optional<WorkspacePaneSnapshot> fromJson(const QJsonValue &value);
    static bool read(const QJsonValue &value, WorkspacePaneSnapshot &out);
};
