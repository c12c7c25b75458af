#include "browser/ItemOrder.h"

#include "platform/ChunkedWork.h"
#include "platform/NaturalTextOrder.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int compareNumbers(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Lists shorter than this are sorted on the calling thread alone.
constexpr qsizetype kItemOrderMinimumPart = 4096;

qint64 dateValue(const FileItem &item)
{
    return item.modificationMSecsSinceEpoch().value_or(std::numeric_limits<qint64>::min());
}

// Appends value as eight bytes whose unsigned byte order is the numbers' order: big-endian, the
// sign bit flipped so negative numbers come first.
void appendNumberKey(qint64 value, QByteArray &keys)
{
    const quint64 bits = quint64(value) ^ (quint64(1) << 63);
    for (int shift = 56; shift >= 0; shift -= 8)
        keys.append(char((bits >> shift) & 0xff));
}

} // namespace

ItemOrder::Key ItemOrder::keyOf(const std::optional<SortDescriptor> &descriptor)
{
    const QString name = descriptor ? descriptor->key : QString();
    if (name == QLatin1String("modificationDate"))
        return Key::ModificationDate;
    if (name == QLatin1String("size"))
        return Key::Size;
    if (name == QLatin1String("kind"))
        return Key::Kind;
    return Key::Name;
}

int ItemOrder::compareByKey(const FileItem &a, const FileItem &b) const
{
    switch (key()) {
    case Key::ModificationDate: return compareNumbers(dateValue(a), dateValue(b));
    case Key::Size: return compareNumbers(a.size(), b.size());
    case Key::Kind: return sign(NaturalTextOrder::compare(a.kindDescription(), b.kindDescription()));
    case Key::Name: break;
    }
    return sign(NaturalTextOrder::compare(a.name(), b.name()));
}

bool ItemOrder::goesBefore(const FileItem &a, const FileItem &b) const
{
    const bool aFolder = a.isNavigableFolder();
    if (aFolder != b.isNavigableFolder())
        return aFolder; // folders lead in both directions
    const int order = compareByKey(a, b);
    const bool ascending = !m_descriptor || m_descriptor->ascending;
    return ascending ? order < 0 : order > 0;
}

bool ItemOrder::keepsPlace(const FileItem &before, const FileItem &after) const
{
    if (before.isNavigableFolder() != after.isNavigableFolder())
        return false;
    switch (key()) {
    case Key::ModificationDate: return dateValue(before) == dateValue(after);
    case Key::Size: return before.size() == after.size();
    case Key::Kind: return before.kindDescription() == after.kindDescription();
    case Key::Name: break;
    }
    return before.hasSameName(after);
}

void ItemOrder::sort(FileItemList &items) const
{
    // Sort keys are built once per item, not once per comparison; large lists build and sort
    // them in parts on several threads, each with its own collator. A key is one byte that puts
    // the folders first (in both directions), then the value: a number as eight bytes that
    // order as the number does, a text as its sort key.
    const Key sortKey = key();
    const bool ascending = !m_descriptor || m_descriptor->ascending;
    ChunkedWork::stableSortByKey(
        items, kItemOrderMinimumPart,
        [sortKey](const FileItemPtr &item, QByteArray &keys) {
            keys.append(item->isNavigableFolder() ? '\0' : '\1');
            switch (sortKey) {
            case Key::ModificationDate: appendNumberKey(dateValue(*item), keys); break;
            case Key::Size: appendNumberKey(item->size(), keys); break;
            case Key::Kind: NaturalTextOrder::appendSortKey(item->kindDescription(), keys); break;
            case Key::Name: NaturalTextOrder::appendSortKey(item->name(), keys); break;
            }
        },
        [ascending](QByteArrayView a, QByteArrayView b) {
            if (a.front() != b.front())
                return a.front() < b.front();
            const int order = NaturalTextOrder::compareKeys(a.data() + 1, a.size() - 1, b.data() + 1, b.size() - 1);
            return ascending ? order < 0 : order > 0;
        });
}

void ItemOrder::insert(FileItemList &items, const FileItemPtr &item) const
{
    const auto position = std::upper_bound(items.begin(), items.end(), item,
        [this](const FileItemPtr &value, const FileItemPtr &element) { return goesBefore(*value, *element); });
    items.insert(position, item);
}
