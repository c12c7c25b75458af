#pragma once

#include "fileops/DropImportServices.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Waits until promised image files have been written completely: their size and modification
// time have stayed the same for a second and they decode as complete images. Polls every
// 0.25 s on the services' scheduler and clock; the listing, the file checks and the decoding
// run on the services' background runner, one poll at a time. All handlers run on the main
// thread. Two modes:
// - names: waits for a fixed list of files and reports once, all of them or none;
// - folder: watches a folder and reports every group of files that has settled, until the time
//   limit, then whether everything in the folder was reported.
class LegacyImageWait : public std::enable_shared_from_this<LegacyImageWait>
{
public:
    using ResultHandler = std::function<void(const QList<QUrl> &)>;
    using BatchHandler = std::function<void(const QList<QUrl> &)>;
    using EndHandler = std::function<void(bool complete)>;

    struct FileState
    {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const FileState &) const = default;
    };
    using Snapshot = std::map<QString, FileState>;

    static constexpr int kPollIntervalMs = 250;
    static constexpr qint64 kStableMs = 1000;

    static void waitForPromisedImages(double timeLimitSeconds, const QList<QUrl> &expected,
                                      const DropImportServices &services, ResultHandler handler);
    static void monitorFolder(double timeLimitSeconds, const QString &folder, const DropImportServices &services,
                              BatchHandler batchHandler, EndHandler endHandler);

    // Regular files (not links) of at least one byte, with their size and modification time.
    static Snapshot snapshot(const QList<QUrl> &urls);
    // The image files of folder by name (sorted), or none when it is empty, unreadable or holds
    // anything that is not an image file by its extension.
    static std::optional<QList<QUrl>> candidates(const QString &folder);
    // True when every file decodes completely, every image it holds.
    static bool decodesCompletely(const QList<QUrl> &urls);

private:
    explicit LegacyImageWait(const DropImportServices &services);

    void start(double timeLimitSeconds);
    void tick();
    void poll(qint64 nowMs);
    void afterPoll();
    void finishAtDeadline();
    // The stable-time rule: true once the snapshot has stayed unchanged for kStableMs.
    bool hasStayedUnchanged(qint64 nowMs);
    void resetStability();
    qint64 nowMs() const;

    Scheduler *m_scheduler;
    const Clock *m_clock;
    BackgroundRunner *m_runner;
    qint64 m_deadlineMs = 0;

    bool m_folderMode = false;
    QList<QUrl> m_expected;
    QString m_folder;
    ResultHandler m_resultHandler;
    BatchHandler m_batchHandler;
    EndHandler m_endHandler;

    // Touched by one poll at a time (on the runner), then read on the main thread after it.
    Snapshot m_previous;
    bool m_stableStart = true;
    qint64 m_stableSinceMs = 0;
    QSet<QUrl> m_delivered;
    QList<QUrl> m_readyBatch;
    bool m_ready = false;
    bool m_complete = false;
};
