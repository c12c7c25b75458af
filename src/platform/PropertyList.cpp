#include "platform/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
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

std::optional<QVariant> toVariant(plist_t node, bool strict);

std::optional<QVariant> arrayToVariant(plist_t node, bool strict)
{
    QVariantList list;
    const uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        if (auto value = toVariant(plist_array_get_item(node, i), strict))
            list.append(*value);
        else if (strict)
            return std::nullopt;
    }
    return list;
}

std::optional<QVariant> dictToVariant(plist_t node, bool strict)
{
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    if (!iter)
        return map;
    for (;;) {
        char *key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, iter, &key, &child);
        if (!key)
            break;
        auto value = toVariant(child, strict);
        if (value)
            map.insert(QString::fromUtf8(key), *value);
        std::free(key);
        if (!value && strict)
            break;
    }
    std::free(iter);
    if (strict && map.size() != qsizetype(plist_dict_get_size(node)))
        return std::nullopt;
    return map;
}

std::optional<QVariant> toVariant(plist_t node, bool strict)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char *value = nullptr;
        plist_get_string_val(node, &value);
        QString text = QString::fromUtf8(value);
        std::free(value);
        return QVariant(text);
    }
    case PLIST_DATA: {
        char *value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        QByteArray data(value, qsizetype(length));
        std::free(value);
        return QVariant(data);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        const qint64 ms = (qint64(sec) + kReferenceDateOffset) * 1000 + usec / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    }
    case PLIST_ARRAY:
        return arrayToVariant(node, strict);
    case PLIST_DICT:
        return dictToVariant(node, strict);
    default:
        return std::nullopt;
    }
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
        plist_t child = fromVariant(it.value());
        if (!child)
            return nullptr;
        plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
    }
    return dict.release();
}

plist_t dateToPlist(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch() - kReferenceDateOffset * 1000;
    const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const qint64 usec = (ms - sec * 1000) * 1000;
    return plist_new_date(int32_t(sec), int32_t(usec));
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
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = value.toDouble();
        return std::isfinite(real) ? plist_new_real(real) : nullptr;
    }
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        return plist_new_string(utf8.constData());
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? dateToPlist(value.toDateTime()) : nullptr;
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

std::optional<QVariant> PropertyList::parse(const QByteArray &bytes)
{
    return parse(bytes, false);
}

std::optional<QVariant> PropertyList::parseStrict(const QByteArray &bytes)
{
    return parse(bytes, true);
}

std::optional<QVariant> PropertyList::parse(const QByteArray &bytes, bool strict)
{
    if (bytes.isEmpty())
        return std::nullopt;
    plist_t root = nullptr;
    if (bytes.startsWith("bplist00"))
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    else
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    PlistPtr owner(root);
    return toVariant(root, strict);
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
