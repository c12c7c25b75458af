#include "fileops/LegacyImageImportSession.h"

#include "fileops/DropImportSerialQueue.h"
#include "platform/FilePath.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

std::shared_ptr<LegacyImageImportSession> LegacyImageImportSession::create(const QString &directory,
                                                                           const DropStagingArea &staging)
{
    return std::shared_ptr<LegacyImageImportSession>(new LegacyImageImportSession(directory, staging));
}

LegacyImageImportSession::LegacyImageImportSession(const QString &directory, const DropStagingArea &staging)
    : m_directory(QDir::cleanPath(directory)), m_staging(staging), m_cleanupQueue(DropImportSerialQueue::create())
{
}

void LegacyImageImportSession::noteDelivery(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    m_cleanupQueue->async([self = shared_from_this()] { ++self->m_uncollectedDeliveries; });
}

void LegacyImageImportSession::removeDeliveredFiles(const QList<QUrl> &urls)
{
    m_cleanupQueue->async([self = shared_from_this(), urls] {
        for (const QUrl &url : urls) {
            // Only the exact file delivered: a text form of its path could name a neighbour.
            const QByteArray path = FilePath::standardized(FilePath::fromUrl(url));
            if (FilePath::parent(path) != FilePath::standardized(QFile::encodeName(self->m_directory)))
                continue;
            if (::unlink(path.constData()) == 0)
                Log::write(QStringLiteral("DropDebug"), QStringLiteral("legacy image cleanup: removed"));
            else
                Log::write(QStringLiteral("DropDebug"),
                           QStringLiteral("legacy image cleanup: ") + QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (!urls.isEmpty())
            --self->m_uncollectedDeliveries;
        if (self->m_receivingFinished)
            self->removeFolderWhenDone();
    });
}

void LegacyImageImportSession::finishReceiving()
{
    m_cleanupQueue->async([self = shared_from_this()] {
        self->m_receivingFinished = true;
        self->removeFolderWhenDone();
    });
}

void LegacyImageImportSession::removeFolderWhenDone()
{
    // What is left once every delivery has been collected (files that never settled or never
    // decoded, names that were refused) is of no use to anyone.
    if (m_uncollectedDeliveries == 0)
        m_staging.remove(m_directory);
}
