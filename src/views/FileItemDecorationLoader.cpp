#include "views/FileItemDecorationLoader.h"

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
    // without an answer: it is read on its own.
    if (const auto reading = m_reading.constFind(item->path());
        reading != m_reading.cend() && sameItem(*reading, std::weak_ptr<FileItem>(item)))
        return;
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
    QList<FileItem> copies; // the worker reads copies of the attributes only
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (const FileItemPtr item = it->item.lock()) {
            batch.append(*it);
            copies.append(*item);
            m_reading.insert(it.key(), it->item);
        }
    }
    m_pending.clear();
    m_readsInFlight += int(batch.size());
    const quint64 generation = TagManager::shared().tagCacheGeneration();
    QPointer<FileItemDecorationLoader> self(this);
    QThreadPool::globalInstance()->start([self, batch, copies, generation] {
        QList<Answer> answers;
        answers.reserve(copies.size());
        const TagManager &tags = TagManager::shared();
        for (const FileItem &item : copies) {
            Answer answer;
            const QUrl url = item.url();
            answer.colors = tags.tagColors(url);
            answer.hasAdditionalTagNames = !tags.additionalTagNames(url).isEmpty();
            if (item.isDirectory() && !item.isInProgress()) {
                struct stat st;
                answer.gone = ::lstat(item.path().constData(), &st) != 0 && errno == ENOENT;
            }
            answers.append(answer);
        }
        MainQueue::async(nullptr, [self, batch, answers, generation] {
            if (self)
                self->finish(batch, answers, generation);
        });
    });
}

void FileItemDecorationLoader::finish(const QList<Request> &batch, const QList<Answer> &answers, quint64 generation)
{
    m_readsInFlight -= int(batch.size());
    for (qsizetype i = 0; i < batch.size() && i < answers.size(); ++i) {
        if (const auto reading = m_reading.constFind(batch[i].path);
            reading != m_reading.cend() && sameItem(*reading, batch[i].item))
            m_reading.erase(reading);
        const FileItemPtr item = batch[i].item.lock();
        if (!item)
            continue;
        FileItemDecorations &decorations = item->decorations();
        const bool wasGone = decorations.isKnownGone();
        decorations.setKnownGone(answers[i].gone);
        const bool changed = decorations.storeTagAnswer({answers[i].colors, answers[i].hasAdditionalTagNames},
                                                        generation, m_clock);
        if ((changed || wasGone != answers[i].gone) && batch[i].row.isValid())
            emit decorationsChanged(batch[i].row);
    }
}
