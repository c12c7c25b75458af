#include "fileops/TrashedItemList.h"

#include "platform/FilePath.h"

#include <algorithm>
#include <tuple>

namespace {

// Every field of an item is kept: a field added to the item or its identity must be kept here too.
static_assert(sizeof(Trash::Identity) == 2 * sizeof(quint64) + 3 * sizeof(QByteArray) + sizeof(quint64)
                                             + 2 * sizeof(quint64),
              "TrashedItemList keeps each field of Trash::Identity");
static_assert(sizeof(TrashedItem) == 2 * sizeof(QUrl) + sizeof(quint64) + sizeof(Trash::Identity),
              "TrashedItemList keeps each field of TrashedItem");

enum Flag : char {
    undoStash = 1,
    inodeIsStable = 2,
    infoPathIsUsual = 4,
    pathValueIsOriginal = 8,
};

} // namespace

template <typename Value>
void TrashedItemList::Runs<Value>::append(qsizetype index, const Value &value)
{
    if (starts.isEmpty() || starts.constLast().second != value)
        starts.append({index, value});
}

template <typename Value>
Value TrashedItemList::Runs<Value>::at(qsizetype index) const
{
    const auto next = std::upper_bound(starts.cbegin(), starts.cend(), index,
                                       [](qsizetype i, const std::pair<qsizetype, Value> &run) { return i < run.first; });
    return next == starts.cbegin() ? Value() : std::prev(next)->second;
}

QByteArray TrashedItemList::usualInfoPath(const QByteArray &storedPath)
{
    // ".../Trash/files/<name>" gives ".../Trash/info/<name>.trashinfo", made in one piece.
    const qsizetype nameStart = storedPath.lastIndexOf('/') + 1;
    const qsizetype filesStart = nameStart > 0 ? storedPath.lastIndexOf('/', nameStart - 2) + 1 : 0;
    if (nameStart <= 0 || filesStart <= 0)
        return {};
    const QByteArrayView trash = QByteArrayView(storedPath).first(filesStart);
    const QByteArrayView name = QByteArrayView(storedPath).sliced(nameStart);
    QByteArray info;
    info.reserve(trash.size() + 5 + name.size() + 10);
    info.append(trash).append("info/").append(name).append(".trashinfo");
    return info;
}

TrashedItemList::TrashedItemList(const QList<TrashedItem> &items)
{
    for (PathList *list : {&m_originals, &m_stored, &m_infoPaths, &m_storedPaths})
        list->reserve(items.size());
    m_inodes.reserve(items.size());
    m_flags.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TrashedItem &item = items[i];
        const Trash::Identity &identity = item.identity;
        m_originals.appendUrl(item.original);
        m_stored.appendUrl(item.stored);
        char flags = 0;
        if (item.storage == TrashStorageKind::undoStash)
            flags |= undoStash;
        if (identity.inodeIsStable)
            flags |= inodeIsStable;
        const QByteArray storedPath = FilePath::fromUrl(item.stored);
        if (!identity.infoPath.isEmpty() && identity.infoPath == usualInfoPath(storedPath)) {
            flags |= infoPathIsUsual;
            m_infoPaths.append({});
        } else {
            m_infoPaths.append(identity.infoPath);
        }
        if (!identity.storedPath.isEmpty() && item.original.isLocalFile()
            && identity.storedPath == FilePath::fromUrl(item.original)) {
            flags |= pathValueIsOriginal;
            m_storedPaths.append({});
        } else {
            m_storedPaths.append(identity.storedPath);
        }
        m_flags.append(flags);
        m_inodes.append(quint64(identity.inode));
        m_devices.append(i, quint64(identity.device));
        m_deletionDates.append(i, identity.deletionDate);
        if (identity.bornSeconds != 0 || identity.bornNanoseconds != 0) {
            m_births.resize(i, {0, 0});
            m_births.append({identity.bornSeconds, identity.bornNanoseconds});
        } else if (!m_births.isEmpty()) {
            m_births.append({0, 0});
        }
    }
    for (PathList *list : {&m_originals, &m_stored, &m_infoPaths, &m_storedPaths})
        list->squeeze();
    m_inodes.squeeze();
    m_flags.squeeze();
    m_births.squeeze();
}

QList<TrashedItem> TrashedItemList::items() const
{
    // Made again when the step runs, on the worker that runs it: each path is made once and
    // shared by the fields that hold it.
    QList<TrashedItem> items;
    items.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) {
        const char flags = m_flags.at(i);
        const QByteArray original = m_originals.at(i);
        const QByteArray stored = m_stored.at(i);
        TrashedItem item;
        item.original = m_originals.isUrlAt(i) ? QUrl::fromEncoded(original) : FilePath::toUrl(original);
        item.stored = m_stored.isUrlAt(i) ? QUrl::fromEncoded(stored) : FilePath::toUrl(stored);
        item.storage = (flags & undoStash) ? TrashStorageKind::undoStash : TrashStorageKind::systemTrash;
        Trash::Identity &identity = item.identity;
        identity.device = dev_t(m_devices.at(i));
        identity.inode = ino_t(m_inodes.at(i));
        identity.inodeIsStable = flags & inodeIsStable;
        identity.infoPath = (flags & infoPathIsUsual) ? usualInfoPath(stored) : m_infoPaths.at(i);
        identity.storedPath = (flags & pathValueIsOriginal) ? original : m_storedPaths.at(i);
        identity.deletionDate = m_deletionDates.at(i);
        if (!m_births.isEmpty())
            std::tie(identity.bornSeconds, identity.bornNanoseconds) = m_births.at(i);
        items.append(std::move(item));
    }
    return items;
}
