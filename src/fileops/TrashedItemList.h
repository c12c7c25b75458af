#pragma once

#include "fileops/TrashedItem.h"
#include "platform/PathList.h"

#include <QList>

// The items of a move to the Trash as an undo or redo step keeps them until it runs: their paths
// as bytes with the folder of neighbours kept once, and what most items share with the rest (the
// record's file next to the item, its Path value the item's own path, the device, the time of
// the deletion) kept once. A step of 20,000 items holds about a megabyte instead of twenty.
// Any thread; copies share their data.
class TrashedItemList
{
public:
    TrashedItemList() = default;
    explicit TrashedItemList(const QList<TrashedItem> &items);

    qsizetype size() const { return m_originals.size(); }
    bool isEmpty() const { return m_originals.isEmpty(); }
    QList<TrashedItem> items() const;
    // One field of each item, in order: what a step's record lists without making the whole items.
    QList<QUrl> originalURLs() const { return m_originals.urls(); }
    QList<QUrl> storedURLs() const { return m_stored.urls(); }

private:
    // Where the record of an item stored in the system Trash is, when the item keeps its name
    // there: ".../Trash/info/<name>.trashinfo" beside ".../Trash/files/<name>".
    static QByteArray usualInfoPath(const QByteArray &storedPath);

    template <typename Value>
    struct Runs
    {
        QList<std::pair<qsizetype, Value>> starts; // (first index, value), by first index
        void append(qsizetype index, const Value &value);
        Value at(qsizetype index) const;
    };

    PathList m_originals;
    PathList m_stored;
    PathList m_infoPaths;   // empty where usualInfoPath gives it
    PathList m_storedPaths; // empty where it is the original's path
    QList<quint64> m_inodes;
    QByteArray m_flags;     // storage kind, inode stability, and which of the two above are empty
    Runs<quint64> m_devices;
    Runs<QByteArray> m_deletionDates;
    // Birth times (seconds, nanoseconds): only the items an Undo put back have one, so the list
    // stays empty until the first item that has.
    QList<std::pair<quint64, quint32>> m_births;
};
