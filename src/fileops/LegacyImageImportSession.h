#pragma once

#include "fileops/DropStagingArea.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class DropImportSerialQueue;

// The staging folder of one older-style image promise import. Delivered files are removed on
// its own serial clean-up queue once the drop target has taken them; the folder goes when the
// import will deliver nothing more and every delivered batch has been cleaned up. Always held
// through a shared pointer; every queued task keeps it alive until it has run.
class LegacyImageImportSession : public std::enable_shared_from_this<LegacyImageImportSession>
{
public:
    static std::shared_ptr<LegacyImageImportSession> create(const QString &directory, const DropStagingArea &staging);

    QString directory() const { return m_directory; }

    // Records that urls are about to be handed to the drop target (before the delivery).
    void noteDelivery(const QList<QUrl> &urls);
    // Removes those of urls that lie directly in the staging folder. Any thread.
    void removeDeliveredFiles(const QList<QUrl> &urls);
    // Nothing more will be delivered.
    void finishReceiving();

private:
    LegacyImageImportSession(const QString &directory, const DropStagingArea &staging);
    void removeFolderWhenDone();

    const QString m_directory;
    const DropStagingArea m_staging;
    const std::shared_ptr<DropImportSerialQueue> m_cleanupQueue;
    // Only touched by tasks on m_cleanupQueue.
    bool m_receivingFinished = false;
    int m_uncollectedDeliveries = 0;
};
