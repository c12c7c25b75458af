#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

// Property lists (XML and binary) as QVariant trees, through libplist.
// Types: bool, qint64, double, QString, QByteArray, QDateTime (UTC), QVariantList, QVariantMap.
class PropertyList
{
public:
    enum class Format { Xml, Binary };

    // Parses XML or binary (detected from the first bytes). Empty when the bytes are not a
    // property list. Values of types outside the list above are left out.
    static std::optional<QVariant> parse(const QByteArray &bytes);
    // As parse, but a value of a type outside the list above anywhere in the tree makes the whole
    // parse fail, for callers that write back what they read and must not drop parts of it.
    static std::optional<QVariant> parseStrict(const QByteArray &bytes);

    // Serialises value; empty when value holds a type outside the list above or a non-finite real.
    static std::optional<QByteArray> serialize(const QVariant &value, Format format);

    // True when value (recursively) holds only supported types.
    static bool isSupported(const QVariant &value);

private:
    static std::optional<QVariant> parse(const QByteArray &bytes, bool strict);
};
