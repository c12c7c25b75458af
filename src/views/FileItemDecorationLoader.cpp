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

void FileItemDecorationLoader::request(const FileItemPtr &item, const QModelIndex &row)
{
    if (!item || m_reading.contains(item->path()))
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
            m_reading.insert(it.key());
        }
    }
    m_pending.clear();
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
    for (qsizetype i = 0; i < batch.size() && i < answers.size(); ++i) {
        m_reading.remove(batch[i].path);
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
