#include "model/BottomPaneInitialConfig.h"

#include "model/StrictJson.h"

QJsonObject BottomPaneInitialConfig::toJson() const
{
    return QJsonObject{
        {QStringLiteral("isVisible"), isVisible},
        {QStringLiteral("mode"), rawValue(mode)},
        {QStringLiteral("directoryPath"), directoryPath},
    };
}

std::optional<BottomPaneInitialConfig> BottomPaneInitialConfig::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    BottomPaneInitialConfig config;
    qint64 mode = 0;
    if (!StrictJson::required(object, QStringLiteral("isVisible"), config.isVisible, StrictJson::toBool)
        || !StrictJson::required(object, QStringLiteral("mode"), mode, StrictJson::toInteger)
        || !StrictJson::required(object, QStringLiteral("directoryPath"), config.directoryPath, StrictJson::toString))
        return std::nullopt;
    const auto known = initialPaneModeFromRawValue(mode);
    if (!known)
        return std::nullopt;
    config.mode = *known;
    return config;
}
