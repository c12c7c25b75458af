#pragma once

#include "tags/TagAttribute.h"
#include "tags/TagColor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

// Reads and writes the Finder tags of files, keeps the recent tag names and counts successful
// writes in the tag-cache generation by which file items decide whether their cached tag data is
// still good. One shared instance serves the whole process; every reader and writer of tags goes
// through it. Tag data itself is never cached: every read goes to the file system.
//
// The tag attribute is the only store of tags here. Reading is forgiving for display (an
// attribute that cannot be read shows as no tags), but no edit ever writes back a list it could
// not read: such an edit fails and leaves the attribute as it was.
//
// Edits of many files (the *OnItems/*ToItems/*FromItems operations and applyTagEdits) are each
// one tracked operation of the progress tracker. They run one after another, in the order they
// were submitted, on the one tag-writer thread, and finish on the main thread: tagsChanged is
// posted, the operation is completed with the tracker, then the caller's completion gets true
// when every item succeeded. Cancelling the operation stops it before its next item; it then
// completes as cancelled and the completion gets false.
class TagManager
{
public:
    using TagColor = ::TagColor;

    struct WriteError
    {
        int code = 0;        // errno, or 0 for an attribute that could not be decoded
        QString message;     // localised, for the failure row
        QString description; // for diagnostics
    };

    // A failed write as the progress display needs it.
    struct WriteFailure
    {
        std::optional<QUuid> operationID;
        QUrl url;
        QString message;
        std::optional<QUuid> originWindowID;
    };
    using FailureSink = std::function<void(const WriteFailure &)>;
    using Completion = std::function<void(bool allSucceeded)>;
    // Where a per-item operation reports a failed write; the bulk edits collect them in batches.
    using ErrorReport = std::function<void(const QUrl &url, const WriteError &error)>;

    static TagManager &shared();

    static inline const QString recentTagNamesDefaultsKey = QStringLiteral("recentFinderTagNames");
    static constexpr int maxRecentTagNames = 40;

    // The colour of one attribute entry ("name" or "name\n<label number>").
    static std::optional<TagColor> tagColorOfEntry(const QString &entry)
    {
        return TagColors::ofEntry(entry);
    }

    // Reading. These never fail: an attribute that is missing, unreadable or not a list of
    // strings gives no tags. Callers that edit use readTagEntryList, which tells them apart.
    QStringList tagNames(const QUrl &url) const;
    TagColorList tagColors(const QUrl &url) const;
    QStringList additionalTagNames(const QUrl &url) const;
    QStringList readTagEntries(const QUrl &url) const;
    // What tagColors and additionalTagNames make of entries already read.
    static TagColorList colorsOfEntries(const QStringList &entries);
    static QStringList additionalNamesOfEntries(const QStringList &entries);
    TagAttribute::ReadResult readTagEntryList(const QUrl &url) const;

    // Writes the attribute for names (a cleaned list): names the attribute already lists keep
    // their entry, other colour names get their label number; an empty list removes it.
    std::optional<WriteError> writeTagEntries(const QStringList &names, const QUrl &url);

    // Replaces the tags of one file. False on failure, which is reported to the failure sink on
    // the main thread (under operationID when given).
    bool setTags(const QStringList &names, const QUrl &url,
                 const std::optional<QUuid> &operationID = std::nullopt);
    bool setColorTags(const TagColorList &colors, const QUrl &url,
                      const std::optional<QUuid> &operationID = std::nullopt);
    bool addColorTag(TagColor color, const QUrl &url,
                     const std::optional<QUuid> &operationID = std::nullopt);
    bool removeColorTag(TagColor color, const QUrl &url,
                        const std::optional<QUuid> &operationID = std::nullopt);

    // Bulk edits; main thread. The completion runs on the main thread. applyTagEdits calls it at
    // once with true, and registers nothing, when there are no URLs or nothing to add or remove
    // (after normalizeTagNames); names compare without regard to case.
    void setColorTagsOnItems(const TagColorList &colors, const QList<QUrl> &urls, Completion completion);
    void addColorTagToItems(TagColor color, const QList<QUrl> &urls, Completion completion);
    void removeColorTagFromItems(TagColor color, const QList<QUrl> &urls, Completion completion);
    void applyTagEdits(const QStringList &addedNames, const QStringList &removedNames,
                       const QList<QUrl> &urls, Completion completion);

    // The tag-writer queue: work started on it runs between the bulk edits, in submission order.
    QThreadPool &writerQueue() { return m_writerQueue; }

    // The window that started the current user action (main thread); none without a provider.
    void setOriginWindowProvider(std::function<std::optional<QUuid>()> provider);

    // The stored recent names, newest first; at most limit of them.
    QStringList recentTagNames(int limit) const;
    // Moves names to the front of the recent names (unique ignoring case, at most 40).
    void recordRecentTagNames(const QStringList &names);

    // Grows by one (wrapping) after every successful setTags; starts at 0 in every run.
    quint64 tagCacheGeneration() const { return m_tagCacheGeneration.load(); }

    // Main thread only: hands a failed write to the failure sink.
    void recordTagWriteFailure(const std::optional<QUuid> &operationID, const QUrl &url,
                               const QString &message, const std::optional<QUuid> &originWindowID);
    // Main thread only: the failed writes of one bulk edit, handed over together so that the
    // tracker announces one new list for the batch.
    void recordTagWriteFailures(const QList<WriteFailure> &failures);

    // Failed writes go to the progress tracker unless a sink is set (tests watch them there).
    // Main thread only.
    void setFailureSink(FailureSink sink);

    TagManager();
    ~TagManager();
    TagManager(const TagManager &) = delete;
    TagManager &operator=(const TagManager &) = delete;

    // The per-item operations of the bulk edits: as the public ones, but a failed write goes to
    // report. editTagNames reads strictly, so an attribute it cannot read is never rewritten.
    bool setTagsReporting(const QStringList &names, const QUrl &url, const ErrorReport &report);
    bool addColorTagReporting(TagColor color, const QUrl &url, const ErrorReport &report);
    bool removeColorTagReporting(TagColor color, const QUrl &url, const ErrorReport &report);
    bool editTagNames(const std::function<QStringList(QStringList)> &edit, const QUrl &url,
                      const ErrorReport &report);

private:
    using ItemEdit = std::function<bool(const QUrl &url, const ErrorReport &report)>;

    // What one edit made of the attribute bytes it read last. A bulk edit meets the same tag list
    // on file after file: then the decoding, the edit and the encoding are skipped, and the same
    // bytes are written (or the attribute removed, when no names are left).
    struct EditMemo
    {
        QByteArray read; // the attribute's bytes, empty for none
        QStringList names;
        std::optional<QByteArray> written; // none: removed
    };

    bool editTagNamesAt(const std::function<QStringList(QStringList)> &edit, const QUrl &url,
                        const ErrorReport &report, std::optional<EditMemo> *memo);
    bool storeEditedTags(const QUrl &url, const QByteArray &path, const QStringList &names,
                         const std::optional<QByteArray> &bytes, const ErrorReport &report);

    // The write of setTags, given what the caller read under the write lock.
    bool storeTags(const QStringList &names, const QUrl &url, const TagAttribute::ReadResult &current,
                   const ErrorReport &report);
    std::optional<WriteError> writeTagEntries(const QStringList &names, const QUrl &url,
                                              const TagAttribute::ReadResult &current);
    // The attribute bytes of entries; the write lock must be held.
    std::optional<QByteArray> encodedEntries(const QStringList &entries);
    void startBulkEdit(const QList<QUrl> &urls, ItemEdit edit, Completion completion);
    ErrorReport reporterFor(const std::optional<QUuid> &operationID);
    static WriteError errorFor(const TagAttribute::ReadResult &read);
    static void recordInProgressTracker(const WriteFailure &failure);
    static WriteError errorForCode(int code);
    void reportFailure(const std::optional<QUuid> &operationID, const QUrl &url,
                       const WriteError &error);
    QStringList buildEntries(const QStringList &names, const QStringList &current) const;

    // Every tag write is one read-modify-write under this lock, so writers never interleave.
    std::recursive_mutex m_writeMutex;
    // Guards the read-modify-write of the recent names.
    mutable std::mutex m_recentMutex;
    // The names last recorded and the recent names that made; guarded by m_recentMutex.
    std::optional<std::pair<QStringList, QStringList>> m_lastRecorded;
    std::atomic<quint64> m_tagCacheGeneration{0};
    FailureSink m_failureSink;
    std::function<std::optional<QUuid>()> m_originWindowProvider;
    // The last list encoded, with its bytes; guarded by the write lock.
    std::optional<std::pair<QStringList, QByteArray>> m_lastEncoded;
    // The one tag writer of the bulk edits: one thread, so edits run in submission order.
    QThreadPool m_writerQueue;
};

// The named (not colour) tags that every one of urls carries, cleaned with deduplicateTagNames:
// in the first file's order and written form. Reads the files; any thread.
QStringList additionalTagNamesOfItems(const QList<QUrl> &urls);
