#pragma once

#include "browser/FileItem.h"
#include "platform/PathKeySet.h"

#include <QList>
#include <QUrl>
#include <initializer_list>

// The places of a selection that views keep (the kept selection of a column, the selections of
// a pane tab's column state): the listed items themselves when the selection comes from a view,
// so that keeping thousands costs a pointer each, or URLs given from outside. URLs and path keys
// are made only when asked for. Main thread only, like the items.
class LocationList
{
public:
    LocationList() = default;
    LocationList(FileItemList items) : m_items(std::move(items)) {}
    LocationList(QList<QUrl> urls) : m_urls(std::move(urls)) {}
    LocationList(std::initializer_list<QUrl> urls) : m_urls(urls) {}

    // Whether the places are listed items (else URLs given from outside).
    bool holdsItems() const { return !m_items.isEmpty(); }
    bool isEmpty() const { return m_items.isEmpty() && m_urls.isEmpty(); }
    qsizetype size() const { return m_items.isEmpty() ? m_urls.size() : m_items.size(); }
    // In their order; an item gives its standardised URL, a URL comes as it was given.
    QList<QUrl> urls() const;
    // The first as urls() gives it; an empty URL when there is none.
    QUrl first() const;
    // The standardised paths.
    PathKeySet pathKeys() const;
    // Those whose standardised path is not among keys.
    LocationList without(const PathKeySet &keys) const;

    // The same places in the same order.
    bool operator==(const LocationList &other) const { return urls() == other.urls(); }

private:
    static QByteArray keyOf(const FileItem &item);
    static QByteArray keyOf(const QUrl &url);

    FileItemList m_items;
    QList<QUrl> m_urls;
};
