#include "platform/PropertyList.h"

#include "platform/PropertyListBinaryReader.h"
#include "platform/PropertyListXmlReader.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace {

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC, the epoch of plist dates.
constexpr qint64 kReferenceDateOffset = 978307200;

struct PlistDeleter
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Whole seconds since the plist epoch, rounded down, and the microseconds past them.
std::pair<qint64, qint64> referenceSeconds(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch() - kReferenceDateOffset * 1000;
    const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return {sec, (ms - sec * 1000) * 1000};
}

plist_t fromVariant(const QVariant &value);

plist_t listToPlist(const QVariantList &list)
{
    PlistPtr array(plist_new_array());
    for (const QVariant &item : list) {
        plist_t child = fromVariant(item);
        if (!child)
            return nullptr;
        plist_array_append_item(array.get(), child);
    }
    return array.release();
}

plist_t mapToPlist(const QVariantMap &map)
{
    PlistPtr dict(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!PropertyList::isWritableString(it.key()))
            return nullptr;
        plist_t child = fromVariant(it.value());
        if (!child)
            return nullptr;
        plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
    }
    return dict.release();
}

plist_t dateToPlist(const QDateTime &date)
{
    if (!PropertyList::isWritableDate(date))
        return nullptr;
    const auto [sec, usec] = referenceSeconds(date);
    return plist_new_date(int32_t(sec), int32_t(usec));
}

// libplist takes strings as C strings: a NUL would cut the string short.
plist_t stringToPlist(const QString &text)
{
    if (!PropertyList::isWritableString(text))
        return nullptr;
    return plist_new_string(text.toUtf8().constData());
}

plist_t fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // libplist writes values above the signed range as negative numbers.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return nullptr;
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = value.toDouble();
        return std::isfinite(real) ? plist_new_real(real) : nullptr;
    }
    case QMetaType::QString:
        return stringToPlist(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime:
        return dateToPlist(value.toDateTime());
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return listToPlist(value.toList());
    case QMetaType::QVariantMap:
        return mapToPlist(value.toMap());
    default:
        return nullptr;
    }
}

} // namespace

std::optional<QVariant> PropertyList::parse(const QByteArray &bytes, int *leftOut)
{
    return parse(bytes, false, leftOut);
}

std::optional<QVariant> PropertyList::parseStrict(const QByteArray &bytes)
{
    return parse(bytes, true, nullptr);
}

std::optional<QVariant> PropertyList::parse(const QByteArray &bytes, bool strict, int *leftOut)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return std::nullopt;
    // Every value takes at least one byte of the input (a marker, or a reference to a shared
    // object), so a tree larger than the input can only come from references that expand.
    Reading reading{strict, bytes.size(), 0};
    const auto root = PropertyListBinaryReader::isBinary(bytes) ? PropertyListBinaryReader::read(bytes, reading)
                                                                : PropertyListXmlReader::read(bytes, reading);
    if (leftOut)
        *leftOut = root ? reading.leftOut : 0;
    return root;
}

std::optional<QByteArray> PropertyList::serialize(const QVariant &value, Format format)
{
    PlistPtr root(fromVariant(value));
    if (!root)
        return std::nullopt;
    char *out = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root.get(), &out, &length);
    else
        plist_to_bin(root.get(), &out, &length);
    if (!out)
        return std::nullopt;
    QByteArray bytes(out, qsizetype(length));
    std::free(out);
    return bytes;
}

bool PropertyList::isSupported(const QVariant &value)
{
    PlistPtr root(fromVariant(value));
    return root != nullptr;
}

bool PropertyList::isWritableString(QStringView text)
{
    return !text.contains(QChar(0)) && text.isValidUtf16();
}

bool PropertyList::isWritableDate(const QDateTime &date)
{
    if (!date.isValid())
        return false;
    const qint64 sec = referenceSeconds(date).first;
    return sec >= std::numeric_limits<int32_t>::min() && sec <= std::numeric_limits<int32_t>::max();
}

std::optional<QDateTime> PropertyList::dateFromReferenceSeconds(double seconds)
{
    // Checked before converting, so the conversion cannot overflow.
    if (!std::isfinite(seconds) || seconds < double(std::numeric_limits<int32_t>::min())
        || seconds >= double(std::numeric_limits<int32_t>::max()) + 1.0)
        return std::nullopt;
    const qint64 ms = std::llround(seconds * 1000.0) + kReferenceDateOffset * 1000;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    if (!isWritableDate(date))
        return std::nullopt;
    return date;
}
