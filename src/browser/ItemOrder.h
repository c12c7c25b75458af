#pragma once

#include "browser/FileItem.h"
#include "browser/SortDescriptor.h"

#include <optional>

// The order of a pane's items: navigable folders always before everything else, then by the
// sort descriptor's key and direction (without one: by name, ascending), names and kinds in
// the natural, case-insensitive order of the current locale. Sorts are stable: items with equal
// keys keep the order they came in, without a further tie-break.
// Pure and safe on any thread; the model sorts on workers.
class ItemOrder
{
public:
    explicit ItemOrder(const std::optional<SortDescriptor> &descriptor)
        : m_descriptor(descriptor), m_key(keyOf(descriptor))
    {
    }

    void sort(FileItemList &items) const;
    // Whether this is the order a folder's children come in (FileItem::children): folders
    // first, then by name ascending. A listing in it needs no further sort.
    bool isChildrenOrder() const { return key() == Key::Name && (!m_descriptor || m_descriptor->ascending); }
    // Inserts item after every item it does not go before: where a stable sort of the list with
    // item appended would put it.
    void insert(FileItemList &items, const FileItemPtr &item) const;
    // Whether a goes before b.
    bool goesBefore(const FileItem &a, const FileItem &b) const;
    // Whether after, a newer reading of the entry before was read from, sorts exactly as before
    // did: the same place among the folders or the files, and an equal sort key.
    bool keepsPlace(const FileItem &before, const FileItem &after) const;

private:
    enum class Key { Name, ModificationDate, Size, Kind };

    static Key keyOf(const std::optional<SortDescriptor> &descriptor);
    Key key() const { return m_key; }
    int compareByKey(const FileItem &a, const FileItem &b) const;

    std::optional<SortDescriptor> m_descriptor;
    Key m_key; // looked up once: merging a sorted run compares many times
};
