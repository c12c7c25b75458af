#include "browser/ItemOrder.h"

#include "platform/ChunkedWork.h"
#include "platform/NaturalTextOrder.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <limits>
#include <variant>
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
    const auto date = item.modificationDate();
    return date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

ItemOrder::Key ItemOrder::key() const
{
    const QString name = m_descriptor ? m_descriptor->key : QString();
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

void ItemOrder::sort(FileItemList &items) const
{
    // Sort keys are built once per item, not once per comparison; large lists build and sort
    // them in parts on several threads, each with its own collator.
    struct Keyed
    {
        bool folder;
        std::variant<qint64, QCollatorSortKey> value;
    };
    const Key sortKey = key();
    const bool ascending = !m_descriptor || m_descriptor->ascending;
    ChunkedWork::stableSortByKey(
        items, kItemOrderMinimumPart,
        [sortKey](const FileItemPtr &item) {
            Keyed entry{item->isNavigableFolder(), qint64(0)};
            switch (sortKey) {
            case Key::ModificationDate: entry.value = dateValue(*item); break;
            case Key::Size: entry.value = item->size(); break;
            case Key::Kind: entry.value = NaturalTextOrder::collator().sortKey(item->kindDescription()); break;
            case Key::Name: entry.value = NaturalTextOrder::collator().sortKey(item->name()); break;
            }
            return entry;
        },
        [ascending](const Keyed &a, const Keyed &b) {
            if (a.folder != b.folder)
                return a.folder;
            int order;
            if (const auto *number = std::get_if<qint64>(&a.value))
                order = compareNumbers(*number, std::get<qint64>(b.value));
            else
                order = std::get<QCollatorSortKey>(a.value).compare(std::get<QCollatorSortKey>(b.value));
            return ascending ? order < 0 : order > 0;
        });
}

void ItemOrder::insert(FileItemList &items, const FileItemPtr &item) const
{
    const auto position = std::upper_bound(items.begin(), items.end(), item,
        [this](const FileItemPtr &value, const FileItemPtr &element) { return goesBefore(*value, *element); });
    items.insert(position, item);
}
