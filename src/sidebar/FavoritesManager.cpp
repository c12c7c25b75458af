#include "sidebar/FavoritesManager.h"

#include "browser/UrlHelpers.h"
#include "model/StrictJson.h"
#include "platform/BookmarkData.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sidebar/SidebarNotification.h"

#include <QJsonArray>
#include <sys/stat.h>

namespace {

const QString component = QStringLiteral("[FavoritesManager]");
const QString nameKey = QStringLiteral("name");
const QString bookmarkKey = QStringLiteral("bookmarkData");

bool exists(const QByteArray &path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

// Whether the volume that held the remembered file is absent now: the nearest folder above the
// remembered path that still exists lies on another device. A folder deleted on a mounted
// volume leaves its parent on the same device.
bool isOnAbsentVolume(const QByteArray &bookmark)
{
    const std::optional<BookmarkData::Record> record = BookmarkData::read(bookmark);
    if (!record)
        return false;
    QByteArray folder = record->path;
    while (!folder.isEmpty()) {
        struct stat info {};
        if (::stat(folder.constData(), &info) == 0)
            return quint64(info.st_dev) != record->device;
        if (folder == "/")
            return false;
        folder = FilePath::parent(folder);
    }
    return false;
}

} // namespace

FavoritesManager &FavoritesManager::shared()
{
    static FavoritesManager manager(UserDefaults::shared());
    return manager;
}

FavoritesManager::FavoritesManager(UserDefaults &defaults)
    : m_defaults(defaults)
{
}

QString FavoritesManager::backupKey()
{
    return QStringLiteral("userFavorites.unreadable");
}

QList<SidebarItemPtr> FavoritesManager::loadFavorites() const
{
    QList<SidebarItemPtr> items;
    for (const Slot &slot : readStoredList().entries) {
        if (slot.item)
            items.append(slot.item);
    }
    return items;
}

FavoritesManager::StoredList FavoritesManager::readStoredList() const
{
    StoredList list;
    const QVariant stored = m_defaults.object(favoritesKey);
    if (!stored.isValid())
        return list;
    const std::optional<QJsonValue> document =
        stored.typeId() == QMetaType::QByteArray ? StrictJson::parse(stored.toByteArray()) : std::nullopt;
    if (!document || !document->isArray()) {
        list.isIntact = false;
        return list;
    }
    for (const QJsonValue &entry : document->toArray()) {
        if (std::optional<Slot> slot = slotFor(entry, list.isIntact))
            list.entries.append(std::move(*slot));
    }
    return list;
}

std::optional<FavoritesManager::Slot> FavoritesManager::slotFor(const QJsonValue &entry, bool &isIntact) const
{
    QString name;
    QByteArray bookmark;
    const QJsonObject object = entry.toObject();
    if (!entry.isObject() || !StrictJson::required(object, nameKey, name, StrictJson::toString)
        || !StrictJson::required(object, bookmarkKey, bookmark, StrictJson::toData) || !BookmarkData::read(bookmark)) {
        isIntact = false;
        return std::nullopt;
    }
    const std::optional<QByteArray> path = BookmarkData::resolve(bookmark);
    if (path && exists(*path)) {
        Slot slot;
        slot.item = SidebarItem::make(name, FilePath::toUrl(*path), SidebarItemType::folder,
                                      FileIconProvider::iconForPath(*path));
        slot.storedBookmark = bookmark;
        return slot;
    }
    if (isOnAbsentVolume(bookmark)) {
        Slot slot;
        slot.carried = object;
        return slot;
    }
    return std::nullopt; // the folder is gone: the entry leaves the list at the next write
}

qint64 FavoritesManager::itemCount(const QList<Slot> &entries)
{
    return std::count_if(entries.begin(), entries.end(), [](const Slot &slot) { return bool(slot.item); });
}

// The slot position before which an item inserted at itemIndex goes: the slot of the item now at
// that index, or the end. Carried entries stay after the shown entry they followed.
qsizetype FavoritesManager::slotIndexOfItem(const QList<Slot> &entries, qint64 itemIndex)
{
    qint64 seen = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].item)
            continue;
        if (seen == itemIndex)
            return i;
        ++seen;
    }
    return entries.size();
}

void FavoritesManager::addFavorites(const QUrl &url, std::optional<qint64> index)
{
    StoredList list = readStoredList();
    for (const Slot &slot : list.entries) {
        if (slot.item && slot.item->url == url)
            return;
    }
    Slot slot;
    slot.item = SidebarItem::make(urlDisplayName(url), url, SidebarItemType::folder);
    const qint64 count = itemCount(list.entries);
    const qint64 position = index ? std::clamp<qint64>(*index, 0, count) : count;
    list.entries.insert(position == count ? list.entries.size() : slotIndexOfItem(list.entries, position), slot);
    write(list);
}

void FavoritesManager::removeFavorite(const QUrl &url)
{
    StoredList list = readStoredList();
    list.entries.removeIf([&url](const Slot &slot) { return slot.item && slot.item->url == url; });
    write(list);
}

void FavoritesManager::moveFavorite(qint64 from, qint64 to)
{
    StoredList list = readStoredList();
    const qint64 count = itemCount(list.entries);
    if (from < 0 || from >= count)
        return;
    const Slot moved = list.entries.takeAt(slotIndexOfItem(list.entries, from));
    const qint64 position = std::clamp<qint64>(to, 0, count - 1);
    list.entries.insert(position == count - 1 ? list.entries.size() : slotIndexOfItem(list.entries, position), moved);
    write(list);
}

void FavoritesManager::write(const StoredList &list)
{
    QJsonArray stored;
    for (const Slot &slot : list.entries) {
        if (!slot.item) {
            stored.append(slot.carried);
            continue;
        }
        // A fresh bookmark renews a stale one; a folder that vanished meanwhile keeps the
        // bookmark it was read from, and a new one that cannot be examined cannot be stored.
        const std::optional<QByteArray> fresh = BookmarkData::create(FilePath::fromUrl(slot.item->url));
        const QByteArray bookmark = fresh ? *fresh : slot.storedBookmark;
        if (bookmark.isEmpty())
            continue;
        stored.append(QJsonObject{{nameKey, slot.item->name}, {bookmarkKey, StrictJson::Writer::data(bookmark)}});
    }
    if (!list.isIntact && m_defaults.contains(favoritesKey))
        keepUnreadableValue();
    m_defaults.setValue(favoritesKey, StrictJson::serialize(stored));
    NotificationCenter::shared().post(SidebarNotification::favoritesDidChange);
}

void FavoritesManager::keepUnreadableValue()
{
    const QVariant stored = m_defaults.object(favoritesKey);
    // Every distinct unreadable value keeps its own backup: the key, then "-2", "-3"...
    QString backup = backupKey();
    for (int n = 2; m_defaults.contains(backup); ++n) {
        if (m_defaults.object(backup) == stored)
            return;
        backup = backupKey() + QStringLiteral("-%1").arg(n);
    }
    if (!m_defaults.setValue(backup, stored))
        return;
    Log::write(component, QStringLiteral("kept unreadable value before writing"),
               {{QStringLiteral("key"), favoritesKey}, {QStringLiteral("backupKey"), backup}});
}
