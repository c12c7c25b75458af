#pragma once

#include "browser/FileItem.h"
#include "platform/Clock.h"

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>

// Reads what a painted row shows beyond its listing (tags, the further-tags flag, whether a
// folder is gone) on a worker, for the rows being painted only, and hands each answer to the
// item's decorations on the main thread. Painting asks with request() when the item's answer is
// missing or no longer trusted; a changed answer is announced by decorationsChanged with the
// row, so the view repaints it. Requests are gathered for one turn of the main queue and read in
// one batch; an item already being read is not read twice, but a new item for the same path
// (after a reload) is read for itself. The row told is the newest one that asked for the item:
// a view that rebuilt its rows while the read ran (a reset of its model) asks again from the new
// row, and the answer repaints that one.
class FileItemDecorationLoader : public QObject
{
    Q_OBJECT
public:
    explicit FileItemDecorationLoader(const Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~FileItemDecorationLoader() override;

    // Whether painting item needs a fresh read.
    bool needsRead(const FileItem &item) const;
    void request(const FileItemPtr &item, const QModelIndex &row);

    // Number of items whose read has not come back (tests wait on it).
    int pendingCount() const { return int(m_pending.size()) + m_readsInFlight; }

signals:
    void decorationsChanged(const QPersistentModelIndex &row);

private:
    struct Request
    {
        QByteArray path;
        std::weak_ptr<FileItem> item;
        QPersistentModelIndex row;
    };
    struct Answer
    {
        TagColorList colors;
        bool hasAdditionalTagNames = false;
        bool gone = false;
    };

    // What the worker reads for one item: its path, and whether a folder's absence is looked for.
    struct Read
    {
        QByteArray path;
        bool looksForGone = false;
    };

    void startBatch();
    void finish(quint64 batchNumber, const QList<Answer> &answers, quint64 generation);

    const Clock &m_clock;
    QHash<QByteArray, Request> m_pending;
    struct Reading
    {
        std::weak_ptr<FileItem> item; // the item the running read answers
        QPersistentModelIndex row;    // the newest row that asked for it
    };
    QHash<QByteArray, Reading> m_reading;
    // The requests of each batch a worker reads, kept here: their rows are persistent indexes of
    // the views' models, which must be made, copied and dropped on the main thread only.
    QHash<quint64, QList<Request>> m_batchesInFlight;
    quint64 m_lastBatchNumber = 0;
    int m_readsInFlight = 0; // items of every batch not back yet (two may share a path)
    bool m_batchQueued = false;
};
