#pragma once

#include "browser/FileItem.h"

#include <QHash>
#include <QMetaType>
#include <QUrl>

// A set of items in which two items are the same when their URLs are equal, so a selection
// survives a reload that builds new items. It keeps the order in which items were added (the
// view's order when a pane fills it), and answers membership without a scan.
class FileItemSet
{
public:
    FileItemSet() = default;
    FileItemSet(std::initializer_list<FileItemPtr> items);
    // The items in order, each URL once; null items are left out.
    explicit FileItemSet(const FileItemList &items);

    bool contains(const FileItemPtr &item) const { return item && m_index.contains(item->path()); }
    bool containsURL(const QUrl &url) const;
    // False when an item with the same URL is there already.
    bool insert(const FileItemPtr &item);
    bool remove(const FileItemPtr &item);

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // In the order of insertion.
    const FileItemList &items() const { return m_items; }

    // Equal when both hold the same URLs, whatever their order.
    bool operator==(const FileItemSet &other) const;

private:
    FileItemList m_items;
    // An item's URL is made from its path, one for one: the path stands for the URL, which a
    // selection of thousands of items would otherwise build and hash on every change.
    QHash<QByteArray, qsizetype> m_index; // path -> position in m_items
};

Q_DECLARE_METATYPE(FileItemSet)
