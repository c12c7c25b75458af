#include "model/WorkspacePaneSnapshot.h"

#include "model/StrictJson.h"

QJsonObject WorkspacePaneSnapshot::toJson() const
{
    QJsonObject object{
        {QStringLiteral("directoryPath"), directoryPath},
        {QStringLiteral("viewMode"), viewMode},
        {QStringLiteral("selectedPaths"), StrictJson::Writer::strings(selectedPaths)},
    };
    if (columnSelectionPaths)
        object.insert(QStringLiteral("columnSelectionPaths"), StrictJson::Writer::strings(*columnSelectionPaths));
    if (activeDirectoryPath)
        object.insert(QStringLiteral("activeDirectoryPath"), *activeDirectoryPath);
    if (isDropZoneMode)
        object.insert(QStringLiteral("isDropZoneMode"), *isDropZoneMode);
    if (dropZoneViewMode)
        object.insert(QStringLiteral("dropZoneViewMode"), *dropZoneViewMode);
    if (selectedBookmarkData)
        object.insert(QStringLiteral("selectedBookmarkData"), StrictJson::Writer::data(*selectedBookmarkData));
    return object;
}

bool WorkspacePaneSnapshot::read(const QJsonValue &value, WorkspacePaneSnapshot &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    WorkspacePaneSnapshot pane;
    const bool ok
        = StrictJson::required(object, QStringLiteral("directoryPath"), pane.directoryPath, StrictJson::toString)
        && StrictJson::required(object, QStringLiteral("viewMode"), pane.viewMode, StrictJson::toInteger)
        && StrictJson::required(object, QStringLiteral("selectedPaths"), pane.selectedPaths, StrictJson::toStringList)
        && StrictJson::optional(object, QStringLiteral("columnSelectionPaths"), pane.columnSelectionPaths,
                                StrictJson::toStringList)
        && StrictJson::optional(object, QStringLiteral("activeDirectoryPath"), pane.activeDirectoryPath,
                                StrictJson::toString)
        && StrictJson::optional(object, QStringLiteral("isDropZoneMode"), pane.isDropZoneMode, StrictJson::toBool)
        && StrictJson::optional(object, QStringLiteral("dropZoneViewMode"), pane.dropZoneViewMode,
                                StrictJson::toInteger)
        && StrictJson::optional(object, QStringLiteral("selectedBookmarkData"), pane.selectedBookmarkData,
                                StrictJson::toData);
    if (!ok)
        return false;
    out = std::move(pane);
    return true;
}

std::optional<WorkspacePaneSnapshot> WorkspacePaneSnapshot::fromJson(const QJsonValue &value)
{
    WorkspacePaneSnapshot pane;
    if (!read(value, pane))
        return std::nullopt;
    return pane;
}
