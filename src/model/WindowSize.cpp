#include "model/WindowSize.h"

#include "model/StrictJson.h"

std::optional<QByteArray> WindowSize::encode() const
{
    StrictJson::Writer writer;
    const QJsonObject object{
        {QStringLiteral("width"), writer.number(width)},
        {QStringLiteral("height"), writer.number(height)},
    };
    if (!writer.ok())
        return std::nullopt;
    return StrictJson::serialize(object);
}

std::optional<WindowSize> WindowSize::decode(const QByteArray &json)
{
    const auto parsed = StrictJson::parse(json);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    const QJsonObject object = parsed->toObject();
    WindowSize size;
    if (!StrictJson::required(object, QStringLiteral("width"), size.width, StrictJson::toNumber)
        || !StrictJson::required(object, QStringLiteral("height"), size.height, StrictJson::toNumber))
        return std::nullopt;
    return size;
}
