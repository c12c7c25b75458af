#include "platform/MetadataQuery.h"

#include "platform/MainQueue.h"
#include "platform/MetadataSearchJob.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStorageInfo>
#include <QThreadPool>
#include <mutex>

// What the worker and the main thread share: the results so far.
struct MetadataQuery::Shared
{
    mutable std::mutex mutex;
    QList<QByteArray> results;
};

MetadataQuery::MetadataQuery(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_localComputerRoots(&MetadataQuery::defaultLocalComputerRoots)
{
}

MetadataQuery::~MetadataQuery()
{
    stop();
}

bool MetadataQuery::start()
{
    if (m_started || m_predicate.isEmpty())
        return false;
    m_started = true;
    m_gathering = true;
    m_shared = std::make_shared<Shared>();

    MetadataSearchJob::Setup setup;
    setup.predicate = m_predicate;
    setup.wholeComputer = m_scopes.isEmpty();
    setup.roots = setup.wholeComputer ? m_localComputerRoots() : m_scopes;
    setup.tagReader = m_tagReader;
    setup.locateDatabase = m_locateDatabase;
    auto job = std::make_shared<const MetadataSearchJob>(std::move(setup));

    m_batchTimer = m_scheduler.every(m_batchingIntervalMs, this, [this] { announceBatch(); });

    QPointer<MetadataQuery> self(this);
    const CancelToken cancel = m_cancel;
    const std::shared_ptr<Shared> shared = m_shared;
    QThreadPool::globalInstance()->start([self, cancel, shared, job] {
        job->run(cancel, [&](const QByteArray &path) {
            std::lock_guard lock(shared->mutex);
            shared->results.append(path);
            return shared->results.size() < resultLimit && !cancel.isCancelled();
        });
        MainQueue::async(nullptr, [self, cancel] {
            if (self && !cancel.isCancelled())
                self->finishGathering();
        });
    });
    return true;
}

void MetadataQuery::stop()
{
    if (!m_started || m_stopped)
        return;
    m_stopped = true;
    m_gathering = false;
    m_cancel.cancel();
    m_scheduler.cancel(m_batchTimer);
}

void MetadataQuery::enableUpdates()
{
    if (m_updatesDisabled > 0)
        --m_updatesDisabled;
}

int MetadataQuery::resultCount() const
{
    if (!m_shared)
        return 0;
    std::lock_guard lock(m_shared->mutex);
    return int(m_shared->results.size());
}

QList<QByteArray> MetadataQuery::results() const
{
    if (!m_shared)
        return {};
    std::lock_guard lock(m_shared->mutex);
    return m_shared->results;
}

void MetadataQuery::announceBatch()
{
    if (!m_gathering || m_updatesDisabled > 0)
        return;
    const int count = resultCount();
    if (count == m_announcedCount)
        return;
    m_announcedCount = count;
    emit updated();
}

void MetadataQuery::finishGathering()
{
    m_gathering = false;
    m_scheduler.cancel(m_batchTimer);
    m_announcedCount = resultCount();
    emit gatheringFinished();
}

QList<QByteArray> MetadataQuery::defaultLocalComputerRoots()
{
    const QString home = QDir::homePath();
    QList<QByteArray> roots{QFile::encodeName(home)};
    const QString user = qEnvironmentVariable("USER");
    const QStringList volumeFolders{QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user,
                                    QStringLiteral("/media"), QStringLiteral("/mnt")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || root == home || root.startsWith(home + QLatin1Char('/')))
            continue;
        for (const QString &folder : volumeFolders) {
            if (root.startsWith(folder + QLatin1Char('/'))) {
                roots.append(QFile::encodeName(root));
                break;
            }
        }
    }
    return roots;
}
