#include "model/InitialPaneSettings.h"

#include "model/StrictJson.h"

#include <QDir>

namespace {

QString homeFolder(const QString &name)
{
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + name);
}

} // namespace

InitialPaneSettings InitialPaneSettings::makeDefault()
{
    InitialPaneSettings settings;
    settings.left = {InitialPaneMode::list, homeFolder(QStringLiteral("Desktop"))};
    settings.right = {InitialPaneMode::column, homeFolder(QStringLiteral("Downloads"))};
    settings.bottom = {false, InitialPaneMode::column, homeFolder(QStringLiteral("Documents"))};
    return settings;
}

QByteArray InitialPaneSettings::encode() const
{
    return StrictJson::serialize(QJsonObject{
        {QStringLiteral("left"), left.toJson()},
        {QStringLiteral("right"), right.toJson()},
        {QStringLiteral("bottom"), bottom.toJson()},
    });
}

std::optional<InitialPaneSettings> InitialPaneSettings::decode(const QByteArray &json)
{
    const auto parsed = StrictJson::parse(json);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    const QJsonObject object = parsed->toObject();
    const auto left = PaneInitialConfig::fromJson(object.value(QStringLiteral("left")));
    const auto right = PaneInitialConfig::fromJson(object.value(QStringLiteral("right")));
    const auto bottom = BottomPaneInitialConfig::fromJson(object.value(QStringLiteral("bottom")));
    if (!left || !right || !bottom)
        return std::nullopt;
    return InitialPaneSettings{*left, *right, *bottom};
}
