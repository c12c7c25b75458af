#include "views/FileItemDecorationLoader.h"

#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "tags/TagManager.h"

#include <QPointer>
#include <QThreadPool>
#include <sys/stat.h>

FileItemDecorationLoader::FileItemDecorationLoader(const Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
}

FileItemDecorationLoader::~FileItemDecorationLoader() = default;

bool FileItemDecorationLoader::needsRead(const FileItem &item) const
{
    return !item.decorations().isTagAnswerFresh(m_clock);
}

namespace {

bool sameItem(const std::weak_ptr<FileItem> &a, const std::weak_ptr<FileItem> &b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void FileItemDecorationLoader::request(const FileItemPtr &item, const QModelIndex &row)
{
    if (!item)
        return;
    // A read for the path that answers another item (the one a reload replaced) leaves this one
    // without an answer: it is read on its own. The item's own read under way answers this row:
    // the row that asked first may be gone (its model reset) by the time the answer comes.
    if (const auto reading = m_reading.find(item->path());
        reading != m_reading.end() && sameItem(reading->item, std::weak_ptr<FileItem>(item))) {
        if (row.isValid())
            reading->row = QPersistentModelIndex(row);
        return;
    }
    m_pending.insert(item->path(), Request{item->path(), item, QPersistentModelIndex(row)});
    if (m_batchQueued)
        return;
    m_batchQueued = true;
    MainQueue::async(this, [this] { startBatch(); });
}

void FileItemDecorationLoader::startBatch()
{
    m_batchQueued = false;
    if (m_pending.isEmpty())
        return;
    QList<Request> batch;
    QList<Read> reads; // the worker gets plain bytes: no item, no model index crosses to it
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (const FileItemPtr item = it->item.lock()) {
            batch.append(*it);
            reads.append({item->path(), item->isDirectory() && !item->isInProgress()});
            m_reading.insert(it.key(), Reading{it->item, it->row});
        }
    }
    m_pending.clear();
    m_readsInFlight += int(batch.size());
    const quint64 batchNumber = ++m_lastBatchNumber;
    m_batchesInFlight.insert(batchNumber, std::move(batch));
    const quint64 generation = TagManager::shared().tagCacheGeneration();
    QPointer<FileItemDecorationLoader> self(this);
    QThreadPool::globalInstance()->start([self, batchNumber, reads, generation] {
        QList<Answer> answers;
        answers.reserve(reads.size());
        const TagManager &tags = TagManager::shared();
        for (const Read &read : reads) {
            Answer answer;
            const QUrl url = FilePath::toUrl(read.path);
            answer.colors = tags.tagColors(url);
            answer.hasAdditionalTagNames = !tags.additionalTagNames(url).isEmpty();
            if (read.looksForGone) {
                struct stat st;
                answer.gone = ::lstat(read.path.constData(), &st) != 0 && errno == ENOENT;
            }
            answers.append(answer);
        }
        MainQueue::async(nullptr, [self, batchNumber, answers, generation] {
            if (self)
                self->finish(batchNumber, answers, generation);
        });
    });
}

void FileItemDecorationLoader::finish(quint64 batchNumber, const QList<Answer> &answers, quint64 generation)
{
    const QList<Request> batch = m_batchesInFlight.take(batchNumber);
    m_readsInFlight -= int(batch.size());
    for (qsizetype i = 0; i < batch.size() && i < answers.size(); ++i) {
        QPersistentModelIndex row = batch[i].row;
        if (const auto reading = m_reading.find(batch[i].path);
            reading != m_reading.end() && sameItem(reading->item, batch[i].item)) {
            if (reading->row.isValid())
                row = reading->row;
            m_reading.erase(reading);
        }
        const FileItemPtr item = batch[i].item.lock();
        if (!item)
            continue;
        FileItemDecorations &decorations = item->decorations();
        const bool wasGone = decorations.isKnownGone();
        decorations.setKnownGone(answers[i].gone);
        const bool changed = decorations.storeTagAnswer({answers[i].colors, answers[i].hasAdditionalTagNames},
                                                        generation, m_clock);
        if ((changed || wasGone != answers[i].gone) && row.isValid())
            emit decorationsChanged(row);
    }
}
