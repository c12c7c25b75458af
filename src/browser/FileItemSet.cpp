#include "browser/FileItemSet.h"

#include "platform/FilePath.h"

FileItemSet::FileItemSet(std::initializer_list<FileItemPtr> items)
{
    for (const FileItemPtr &item : items)
        insert(item);
}

FileItemSet::FileItemSet(const FileItemList &items)
{
    m_items.reserve(items.size());
    m_index.reserve(items.size());
    for (const FileItemPtr &item : items)
        insert(item);
}

bool FileItemSet::containsURL(const QUrl &url) const
{
    // Only the URL an item's path makes is that item's: other spellings of the path are not.
    const QByteArray path = FilePath::fromUrl(url);
    return m_index.contains(path) && FilePath::toUrl(path) == url;
}

bool FileItemSet::insert(const FileItemPtr &item)
{
    if (!item)
        return false;
    // One lookup, not a search and then an insertion: a selection of thousands is made item by item.
    const qsizetype before = m_index.size();
    qsizetype &position = m_index[item->path()];
    if (m_index.size() == before)
        return false;
    position = m_items.size();
    m_items.append(item);
    return true;
}

bool FileItemSet::remove(const FileItemPtr &item)
{
    if (!item)
        return false;
    const auto found = m_index.constFind(item->path());
    if (found == m_index.cend())
        return false;
    const qsizetype position = *found;
    m_items.removeAt(position);
    m_index.erase(found);
    for (auto it = m_index.begin(); it != m_index.end(); ++it)
        if (*it > position)
            --*it;
    return true;
}

bool FileItemSet::operator==(const FileItemSet &other) const
{
    if (size() != other.size())
        return false;
    for (const FileItemPtr &item : m_items)
        if (!other.contains(item))
            return false;
    return true;
}
