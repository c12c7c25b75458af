#include "commands/ActionDefinition.h"

#include "model/StrictJson.h"

namespace {
const QString idKey = QStringLiteral("id");
const QString displayNameKey = QStringLiteral("displayName");
const QString sourceTypeKey = QStringLiteral("sourceType");
const QString sourceURLKey = QStringLiteral("sourceURL");
} // namespace

QJsonObject ActionDefinition::toJson() const
{
    QJsonObject object{{idKey, id},
                       {displayNameKey, displayName},
                       {sourceTypeKey, ActionSourceTypes::rawValue(sourceType)}};
    if (sourceURL)
        object.insert(sourceURLKey, sourceURL->toString(QUrl::FullyEncoded));
    return object;
}

std::optional<ActionDefinition> ActionDefinition::fromJson(const QJsonObject &object)
{
    ActionDefinition definition;
    QString rawType;
    std::optional<QString> url;
    if (!StrictJson::required(object, idKey, definition.id, &StrictJson::toString)
        || !StrictJson::required(object, displayNameKey, definition.displayName, &StrictJson::toString)
        || !StrictJson::required(object, sourceTypeKey, rawType, &StrictJson::toString)
        || !StrictJson::optional(object, sourceURLKey, url, &StrictJson::toString))
        return std::nullopt;
    const std::optional<ActionSourceType> type = ActionSourceTypes::fromRawValue(rawType);
    if (!type)
        return std::nullopt;
    definition.sourceType = *type;
    if (url) {
        const QUrl parsed(*url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isEmpty())
            return std::nullopt;
        definition.sourceURL = parsed;
    }
    return definition;
}
