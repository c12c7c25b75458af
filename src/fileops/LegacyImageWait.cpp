#include "fileops/LegacyImageWait.h"

#include "fileops/BackgroundRunner.h"
#include "fileops/DropImportLegacyPromises.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in folder. A name that is not UTF-8 is left out: as text it would stand for
// another name, so nothing here could reach that file exactly.
std::optional<QStringList> listFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    QStringList names;
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return std::nullopt;
    while (const struct dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != ".." && FilePath::isValidUtf8(name))
            names.append(QString::fromUtf8(name));
    }
    ::closedir(listing);
    return names;
}

bool decodesCompletely(const QByteArray &path)
{
    QFile file;
    const int fd = RegularFile::openForReading(path);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    const int count = std::max(1, reader.imageCount());
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToNextImage())
            return false;
        if (reader.read().isNull())
            return false;
    }
    return true;
}

} // namespace

LegacyImageWait::LegacyImageWait(const DropImportServices &services)
    : m_scheduler(services.scheduler), m_clock(services.steadyClock), m_runner(services.runner)
{
}

void LegacyImageWait::waitForPromisedImages(double timeLimitSeconds, const QList<QUrl> &expected,
                                            const DropImportServices &services, ResultHandler handler)
{
    std::shared_ptr<LegacyImageWait> wait(new LegacyImageWait(services));
    wait->m_expected = expected;
    wait->m_resultHandler = std::move(handler);
    if (expected.isEmpty() || timeLimitSeconds <= 0) {
        MainQueue::async(nullptr, [wait] { wait->m_resultHandler({}); });
        return;
    }
    wait->start(timeLimitSeconds);
}

void LegacyImageWait::monitorFolder(double timeLimitSeconds, const QString &folder, const DropImportServices &services,
                                    BatchHandler batchHandler, EndHandler endHandler)
{
    std::shared_ptr<LegacyImageWait> wait(new LegacyImageWait(services));
    wait->m_folderMode = true;
    wait->m_folder = folder;
    wait->m_batchHandler = std::move(batchHandler);
    wait->m_endHandler = std::move(endHandler);
    wait->start(timeLimitSeconds);
}

qint64 LegacyImageWait::nowMs() const
{
    return m_clock->now().toMSecsSinceEpoch();
}

void LegacyImageWait::start(double timeLimitSeconds)
{
    m_deadlineMs = nowMs() + qint64(timeLimitSeconds * 1000);
    tick();
}

void LegacyImageWait::tick()
{
    const qint64 now = nowMs();
    if (now >= m_deadlineMs) {
        finishAtDeadline();
        return;
    }
    auto self = shared_from_this();
    m_runner->run([self, now] { self->poll(now); }, [self] { self->afterPoll(); });
}

void LegacyImageWait::afterPoll()
{
    if (!m_folderMode && m_ready) {
        m_resultHandler(m_expected);
        return;
    }
    if (!m_readyBatch.isEmpty()) {
        const QList<QUrl> batch = std::exchange(m_readyBatch, {});
        m_batchHandler(batch);
    }
    auto self = shared_from_this();
    m_scheduler->after(kPollIntervalMs, nullptr, [self] { self->tick(); });
}

void LegacyImageWait::finishAtDeadline()
{
    if (!m_folderMode) {
        m_resultHandler({});
        return;
    }
    auto self = shared_from_this();
    m_runner->run(
        [self] {
            const auto listed = listFolder(self->m_folder);
            bool complete = !self->m_delivered.isEmpty() && listed.has_value();
            if (complete) {
                QSet<QString> deliveredNames;
                for (const QUrl &url : std::as_const(self->m_delivered))
                    deliveredNames.insert(url.fileName());
                for (const QString &name : *listed)
                    complete = complete && deliveredNames.contains(name);
            }
            self->m_complete = complete;
            Log::write(QStringLiteral("DropDebug"),
                       QStringLiteral("legacy image recovery: monitoring finished count=%1 complete=%2")
                           .arg(self->m_delivered.size())
                           .arg(complete ? QLatin1String("true") : QLatin1String("false")));
        },
        [self] { self->m_endHandler(self->m_complete); });
}

void LegacyImageWait::resetStability()
{
    m_stableStart = true;
    m_stableSinceMs = 0;
}

bool LegacyImageWait::hasStayedUnchanged(qint64 nowMs)
{
    if (m_stableStart) {
        m_stableSinceMs = nowMs;
        m_stableStart = false;
    }
    return nowMs - m_stableSinceMs >= kStableMs;
}

void LegacyImageWait::poll(qint64 nowMs)
{
    QList<QUrl> waiting = m_expected;
    if (m_folderMode) {
        const auto found = candidates(m_folder);
        if (!found) {
            m_previous.clear();
            resetStability();
            return;
        }
        waiting.clear();
        for (const QUrl &url : *found) {
            if (!m_delivered.contains(url))
                waiting.append(url);
        }
    }
    const Snapshot current = snapshot(waiting);
    if (waiting.isEmpty() || current.size() < size_t(waiting.size()) || current != m_previous) {
        resetStability();
    } else if (hasStayedUnchanged(nowMs) && decodesCompletely(waiting) && snapshot(waiting) == current) {
        if (!m_folderMode) {
            m_ready = true;
            return;
        }
        for (const QUrl &url : std::as_const(waiting))
            m_delivered.insert(url);
        Log::write(QStringLiteral("DropDebug"),
                   QStringLiteral("legacy image recovery: ready batch count=%1").arg(waiting.size()));
        m_readyBatch = waiting;
        resetStability();
    }
    m_previous = current;
}

LegacyImageWait::Snapshot LegacyImageWait::snapshot(const QList<QUrl> &urls)
{
    Snapshot result;
    for (const QUrl &url : urls) {
        const QByteArray path = FilePath::fromUrl(url);
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1)
            continue;
        result[FilePath::comparableText(path)] = FileState{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return result;
}

std::optional<QList<QUrl>> LegacyImageWait::candidates(const QString &folder)
{
    auto names = listFolder(folder);
    if (!names || names->isEmpty())
        return std::nullopt;
    // Plain code-point order of the canonical forms; the names themselves stay as on disk.
    std::sort(names->begin(), names->end(), [](const QString &a, const QString &b) {
        return a.normalized(QString::NormalizationForm_C) < b.normalized(QString::NormalizationForm_C);
    });
    return DropImportResolver::legacyImageFileURLs(*names, folder);
}

bool LegacyImageWait::decodesCompletely(const QList<QUrl> &urls)
{
    return std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return ::decodesCompletely(FilePath::fromUrl(url)); });
}
