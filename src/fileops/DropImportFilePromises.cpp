#include "fileops/DropImportFilePromises.h"

#include "fileops/DropImportSerialQueue.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Scheduler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace DropImportResolver {

namespace {

void dropDebug(const QString &message)
{
    Log::write(QStringLiteral("DropDebug"), message);
}

// One running promise import. Its fields never change; destroying it cancels nothing.
struct PromiseImportSession
{
    QUuid id;
    std::shared_ptr<DropImportSerialQueue> queue;
    PromiseReceivers receivers;
    QString destination;
};

// What the reader callbacks and the finishing handler of one import share, under `lock`.
struct PromiseImportState
{
    std::mutex lock;
    bool finished = false;
    QList<QUrl> collected;
    std::vector<bool> answered;
    qsizetype unanswered = 0;
    // A reader is waiting for its file; a finish that comes meanwhile is put off until the
    // answer is recorded, so the main thread never waits on the reader.
    bool answerInFlight = false;
    std::optional<QString> postponedFinish;
    Scheduler::TimerId deadline = 0;
};

std::mutex &registryLock()
{
    static std::mutex lock;
    return lock;
}

std::map<QUuid, std::shared_ptr<PromiseImportSession>> &activePromiseSessions()
{
    static std::map<QUuid, std::shared_ptr<PromiseImportSession>> sessions;
    return sessions;
}

void registerSession(const std::shared_ptr<PromiseImportSession> &session)
{
    std::lock_guard lock(registryLock());
    activePromiseSessions().emplace(session->id, session);
}

void unregisterSession(const QUuid &id)
{
    std::lock_guard lock(registryLock());
    activePromiseSessions().erase(id);
}

// Paths are bytes here: a promised file keeps exactly the name its writer gave it.
bool itemExists(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

bool isBelow(const QByteArray &path, const QByteArray &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + '/');
}

class PromiseImport : public std::enable_shared_from_this<PromiseImport>
{
public:
    PromiseImport(std::shared_ptr<PromiseImportSession> session, const DropImportServices &services,
                  PromiseCompletion completion)
        : m_session(std::move(session)), m_scheduler(services.scheduler),
          m_fileWaitSeconds(services.promisedFileWaitSeconds), m_completion(std::move(completion))
    {
    }

    void start(double timeoutSeconds)
    {
        const auto &receivers = m_session->receivers;
        m_state.answered.assign(size_t(receivers.size()), false);
        m_state.unanswered = receivers.size();
        auto self = shared_from_this();
        {
            std::lock_guard lock(m_state.lock);
            m_state.deadline = m_scheduler->after(int(timeoutSeconds * 1000), nullptr,
                                                  [self] { self->finishOnMain(QStringLiteral("timeout")); });
        }
        // The import holds its receivers and a receiver holds its reader for as long as it lives,
        // also when it never answers: a reader that held the import would keep both alive for
        // good. The deadline's timer keeps the import until it finishes; a later answer finds
        // it gone and is dropped.
        const std::weak_ptr<PromiseImport> weakSelf = self;
        for (qsizetype index = 0; index < receivers.size(); ++index) {
            receivers.at(index)->receivePromisedFiles(
                m_session->destination, m_session->queue,
                [weakSelf, index](const QUrl &file, const std::optional<FilePromiseError> &error) {
                    if (const auto import = weakSelf.lock())
                        import->readAnswer(index, file, error);
                });
        }
        if (receivers.isEmpty())
            MainQueue::async(nullptr, [self] { self->finishOnMain(QStringLiteral("all-receivers-completed")); });
    }

private:
    // On the session's queue, once per answer.
    void readAnswer(qsizetype index, const QUrl &file, const std::optional<FilePromiseError> &error)
    {
        {
            std::lock_guard lock(m_state.lock);
            if (m_state.finished)
                return;
            m_state.answerInFlight = true;
        }
        const std::optional<QUrl> received = receivedFile(file, error);

        std::optional<QString> finishReason;
        {
            std::lock_guard lock(m_state.lock);
            m_state.answerInFlight = false;
            if (received) {
                m_state.collected.append(*received);
                dropDebug(QStringLiteral("resolvePromisedFiles: received count=%1").arg(m_state.collected.size()));
            }
            if (!m_state.answered[size_t(index)]) {
                m_state.answered[size_t(index)] = true;
                if (--m_state.unanswered == 0)
                    finishReason = QStringLiteral("all-receivers-completed");
            }
            if (m_state.postponedFinish)
                finishReason = m_state.postponedFinish;
        }
        if (finishReason) {
            auto self = shared_from_this();
            MainQueue::async(nullptr, [self, reason = *finishReason] { self->finishOnMain(reason); });
        }
    }

    std::optional<QUrl> receivedFile(const QUrl &file, const std::optional<FilePromiseError> &error) const
    {
        if (error) {
            // The description may name the promised file; domain and code say enough.
            dropDebug(QStringLiteral("resolvePromisedFiles: receiver error domain=%1 code=%2")
                          .arg(error->domain)
                          .arg(error->code));
            return std::nullopt;
        }
        const QByteArray path = file.isLocalFile() ? FilePath::standardized(FilePath::fromUrl(file)) : QByteArray();
        const QByteArray destination = FilePath::standardized(QFile::encodeName(m_session->destination));
        if (!isBelow(path, destination)) {
            dropDebug(QStringLiteral("resolvePromisedFiles: file outside the staging folder refused"));
            return std::nullopt;
        }
        const auto found = waitUntilFileExists(FilePath::toUrl(path), m_fileWaitSeconds);
        if (!found) {
            dropDebug(QStringLiteral("resolvePromisedFiles: file not reachable in time"));
            return std::nullopt;
        }
        if (!isInsideFolder(path, destination)) {
            dropDebug(QStringLiteral("resolvePromisedFiles: file outside the staging folder refused"));
            return std::nullopt;
        }
        return found;
    }

    void finishOnMain(const QString &reason)
    {
        QList<QUrl> files;
        {
            std::lock_guard lock(m_state.lock);
            if (m_state.finished)
                return;
            if (m_state.answerInFlight) {
                if (!m_state.postponedFinish)
                    m_state.postponedFinish = reason;
                return;
            }
            m_state.finished = true;
            files = m_state.collected;
        }
        m_scheduler->cancel(m_state.deadline);
        dropDebug(QStringLiteral("resolvePromisedFiles: finish reason=%1 count=%2").arg(reason).arg(files.size()));
        unregisterSession(m_session->id);
        m_completion(files, m_session->destination);
    }

    std::shared_ptr<PromiseImportSession> m_session;
    Scheduler *m_scheduler;
    double m_fileWaitSeconds;
    PromiseCompletion m_completion;
    PromiseImportState m_state;
};

} // namespace

void resolvePromisedFiles(const PromiseReceivers &receivers, double timeoutSeconds,
                          const DropImportServices &services, PromiseCompletion completion)
{
    const auto folder = services.staging.makeStagingDirectory();
    if (!folder) {
        completion({}, QString());
        return;
    }
    auto session = std::make_shared<PromiseImportSession>(
        PromiseImportSession{QUuid::createUuid(), DropImportSerialQueue::create(), receivers, *folder});
    registerSession(session);
    dropDebug(QStringLiteral("resolvePromisedFiles: start receivers=%1 destination=%2").arg(receivers.size()).arg(*folder));
    std::make_shared<PromiseImport>(session, services, std::move(completion))->start(timeoutSeconds);
}

void finishPromisedFiles(const QList<QUrl> &files, const QString &stagingFolder, const ImportContextPtr &context)
{
    dropDebug(QStringLiteral("resolveURLs: promised files resolved count=%1").arg(files.size()));
    const DropStagingArea &staging = context->services.staging;
    Cleanup cleanup;
    if (files.isEmpty())
        staging.remove(stagingFolder);
    else
        cleanup = runOnce(staging.removalAction({stagingFolder}));
    finish(files, true, cleanup, QStringLiteral("file-promise"), context);
}

std::optional<QUrl> waitUntilFileExists(const QUrl &url, double timeoutSeconds)
{
    const auto exists = [&url] { return url.isLocalFile() && itemExists(FilePath::fromUrl(url)); };
    const QDateTime deadline = QDateTime::currentDateTimeUtc().addMSecs(qint64(timeoutSeconds * 1000));
    while (QDateTime::currentDateTimeUtc() < deadline) {
        if (exists())
            return url;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exists() ? std::optional<QUrl>(url) : std::nullopt;
}

bool isInsideFolder(const QByteArray &path, const QByteArray &folder)
{
    const QByteArray cleanPath = FilePath::standardized(path);
    const QByteArray cleanFolder = FilePath::standardized(folder);
    if (!isBelow(cleanPath, cleanFolder))
        return false;
    // The item itself may be a link (it is copied as a link); its folder must not lead out.
    const QByteArray realParent = FilePath::resolved(FilePath::parent(cleanPath));
    const QByteArray realFolder = FilePath::resolved(cleanFolder);
    if (realParent.isEmpty() || realFolder.isEmpty())
        return !itemExists(cleanPath);
    return realParent == realFolder || isBelow(realParent, realFolder);
}

int activePromiseSessionCount()
{
    std::lock_guard lock(registryLock());
    return int(activePromiseSessions().size());
}

} // namespace DropImportResolver
