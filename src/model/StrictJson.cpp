#include "model/StrictJson.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <cmath>

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr qint64 referenceDateUnixSeconds = 978307200;
// Dates further away than this cannot be held by QDateTime; such a record is unreadable.
constexpr double largestReferenceSeconds = 1.0e11;
// Whole numbers up to 2^53 are exact in a double.
constexpr double largestExactInteger = 9007199254740992.0;

} // namespace

bool StrictJson::toString(const QJsonValue &value, QString &out)
{
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool StrictJson::toInteger(const QJsonValue &value, qint64 &out)
{
    if (!value.isDouble())
        return false;
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) {
        out = variant.toLongLong();
        return true;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > largestExactInteger)
        return false;
    out = qint64(number);
    return true;
}

bool StrictJson::toNumber(const QJsonValue &value, double &out)
{
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

bool StrictJson::toBool(const QJsonValue &value, bool &out)
{
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

bool StrictJson::toDate(const QJsonValue &value, QDateTime &out)
{
    double seconds = 0;
    if (!toNumber(value, seconds) || !std::isfinite(seconds) || std::fabs(seconds) > largestReferenceSeconds)
        return false;
    out = dateFromReferenceSeconds(seconds);
    return out.isValid();
}

bool StrictJson::toData(const QJsonValue &value, QByteArray &out)
{
    QString text;
    if (!toString(value, text))
        return false;
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.size() % 4 != 0)
        return false;
    out = *decoded;
    return true;
}

bool StrictJson::toStringList(const QJsonValue &value, QStringList &out)
{
    QList<QString> strings;
    if (!toList(value, strings, &StrictJson::toString))
        return false;
    out = strings;
    return true;
}

std::optional<QJsonValue> StrictJson::parse(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    if (document.isObject())
        return QJsonValue(document.object());
    return std::nullopt;
}

QByteArray StrictJson::serialize(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return document.toJson(QJsonDocument::Compact);
}

double StrictJson::secondsSinceReferenceDate(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(referenceDateUnixSeconds);
}

QDateTime StrictJson::dateFromReferenceSeconds(double seconds)
{
    const qint64 msecs = std::llround(seconds * 1000.0) + referenceDateUnixSeconds * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

QJsonValue StrictJson::Writer::number(double value)
{
    if (!std::isfinite(value)) {
        m_ok = false;
        return QJsonValue(0);
    }
    return QJsonValue(value);
}

QJsonValue StrictJson::Writer::date(const QDateTime &value)
{
    if (!value.isValid()) {
        m_ok = false;
        return QJsonValue(0);
    }
    return QJsonValue(secondsSinceReferenceDate(value));
}

QJsonValue StrictJson::Writer::data(const QByteArray &value)
{
    return QJsonValue(QString::fromLatin1(value.toBase64()));
}

QJsonArray StrictJson::Writer::strings(const QStringList &values)
{
    return QJsonArray::fromStringList(values);
}
