#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <optional>

// Strict reading and writing of the JSON records kept in the user defaults.
//
// Reading: a value must have exactly the JSON type of its field (an integer field takes only a
// whole number, a date only a number, bytes only Base64 text); a required key that is missing or
// null fails; an optional key that is missing or null reads as absent. Writing: dates are seconds
// since 2001-01-01 00:00:00 UTC, bytes Base64 with padding, output compact; a number that is not
// finite makes encoding fail (the Writer remembers it).
class StrictJson
{
public:
    // Value readers: false when the value is not of the type.
    static bool toString(const QJsonValue &value, QString &out);
    static bool toInteger(const QJsonValue &value, qint64 &out);
    static bool toNumber(const QJsonValue &value, double &out);
    static bool toBool(const QJsonValue &value, bool &out);
    static bool toDate(const QJsonValue &value, QDateTime &out);
    static bool toData(const QJsonValue &value, QByteArray &out);
    static bool toStringList(const QJsonValue &value, QStringList &out);

    template <typename T, typename Read>
    static bool toList(const QJsonValue &value, QList<T> &out, Read read)
    {
        if (!value.isArray())
            return false;
        QList<T> items;
        for (const QJsonValue &element : value.toArray()) {
            T item;
            if (!read(element, item))
                return false;
            items.append(std::move(item));
        }
        out = std::move(items);
        return true;
    }

    template <typename T, typename Read>
    static bool required(const QJsonObject &object, const QString &key, T &out, Read read)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return false;
        return read(value, out);
    }

    template <typename T, typename Read>
    static bool optional(const QJsonObject &object, const QString &key, std::optional<T> &out, Read read)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull()) {
            out.reset();
            return true;
        }
        T item;
        if (!read(value, item))
            return false;
        out = std::move(item);
        return true;
    }

    // Parses a whole document; nothing for malformed text or trailing garbage.
    static std::optional<QJsonValue> parse(const QByteArray &bytes);
    // Compact text of an object or array.
    static QByteArray serialize(const QJsonValue &value);

    static double secondsSinceReferenceDate(const QDateTime &date);
    static QDateTime dateFromReferenceSeconds(double seconds);

    // Builds values for encoding and remembers whether every number was finite.
    class Writer
    {
    public:
        QJsonValue number(double value);
        QJsonValue date(const QDateTime &value);
        static QJsonValue data(const QByteArray &value);
        static QJsonArray strings(const QStringList &values);
        bool ok() const { return m_ok; }

    private:
        bool m_ok = true;
    };
};
