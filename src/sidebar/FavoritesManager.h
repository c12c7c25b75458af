#pragma once

#include "sidebar/SidebarItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class UserDefaults;

// The user's favourite folders, after the system items of the sidebar's Favorites section.
// Kept under "userFavorites" in the user defaults as the UTF-8 text of a JSON array of
// {"name", "bookmarkData"} records, the bookmark being our own {path, device, inode} record, so
// a favourite follows its folder when it is renamed. There is no copy in memory: every operation
// reads the stored value afresh. Every change is announced with favoritesDidChange.
//
// What a write cannot carry over is not thrown away: a stored value that does not decode (as a
// whole or in one of its entries) is kept under "userFavorites.unreadable" (then "-2", ...)
// before the key is written again; an entry whose folder lies on a volume that is not mounted
// now is left out of the list but written back in its place. Resolving never mounts anything.
// Positions taken by addFavorites and moveFavorite are positions in loadFavorites' list.
// Main thread only.
class FavoritesManager
{
public:
    // Over UserDefaults::shared(); created on first use, kept for the life of the process.
    static FavoritesManager &shared();

    explicit FavoritesManager(UserDefaults &defaults);

    const QString favoritesKey = QStringLiteral("userFavorites");
    static QString backupKey();

    // The favourites that can be shown, in stored order, as folder rows.
    QList<SidebarItemPtr> loadFavorites() const;
    // Adds url unless a favourite has an equal URL; appends without index, else inserts at the
    // index clamped to 0...count.
    void addFavorites(const QUrl &url, std::optional<qint64> index = {});
    // Removes every favourite whose URL equals url; writes (and posts) even when none matched.
    void removeFavorite(const QUrl &url);
    // to is a position in the list without the moved favourite; nothing happens for a from at or
    // past the end.
    void moveFavorite(qint64 from, qint64 to);

private:
    // One stored entry: shown (an item) or carried through writes unchanged.
    struct Slot
    {
        SidebarItemPtr item;       // shown entry
        QByteArray storedBookmark; // the bookmark it was read from (shown entries)
        QJsonObject carried;       // entry of a volume that is not mounted
    };
    struct StoredList
    {
        QList<Slot> entries;
        bool isIntact = true; // every stored entry was read
    };

    StoredList readStoredList() const;
    std::optional<Slot> slotFor(const QJsonValue &entry, bool &isIntact) const;
    static qsizetype slotIndexOfItem(const QList<Slot> &entries, qint64 itemIndex);
    static qint64 itemCount(const QList<Slot> &entries);
    void write(const StoredList &list);
    void keepUnreadableValue();

    UserDefaults &m_defaults;
};
