#include "model/PaneInitialConfig.h"

#include "model/StrictJson.h"

QJsonObject PaneInitialConfig::toJson() const
{
    return QJsonObject{
        {QStringLiteral("mode"), rawValue(mode)},
        {QStringLiteral("directoryPath"), directoryPath},
    };
}

std::optional<PaneInitialConfig> PaneInitialConfig::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    PaneInitialConfig config;
    qint64 mode = 0;
    if (!StrictJson::required(object, QStringLiteral("mode"), mode, StrictJson::toInteger)
        || !StrictJson::required(object, QStringLiteral("directoryPath"), config.directoryPath, StrictJson::toString))
        return std::nullopt;
    const auto known = initialPaneModeFromRawValue(mode);
    if (!known)
        return std::nullopt;
    config.mode = *known;
    return config;
}
