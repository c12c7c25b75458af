#pragma once

#include "tags/TagAttribute.h"
#include "tags/TagColor.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

// Reads and writes the Finder tags of files, keeps the recent tag names and counts successful
// writes in the tag-cache generation by which file items decide whether their cached tag data is
// still good. One shared instance serves the whole process; every reader and writer of tags goes
// through it. Tag data itself is never cached: every read goes to the file system.
//
// The tag attribute is the only store of tags here. Reading is forgiving for display (an
// attribute that cannot be read shows as no tags), but no edit ever writes back a list it could
// not read: such an edit fails and leaves the attribute as it was.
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

    // The stored recent names, newest first; at most limit of them.
    QStringList recentTagNames(int limit) const;
    // Moves names to the front of the recent names (unique ignoring case, at most 40).
    void recordRecentTagNames(const QStringList &names);

    // Grows by one (wrapping) after every successful setTags; starts at 0 in every run.
    quint64 tagCacheGeneration() const { return m_tagCacheGeneration.load(); }

    // Main thread only: hands a failed write to the failure sink.
    void recordTagWriteFailure(const std::optional<QUuid> &operationID, const QUrl &url,
                               const QString &message, const std::optional<QUuid> &originWindowID);

    // Failed writes go to the progress tracker unless a sink is set (tests watch them there).
    // Main thread only.
    void setFailureSink(FailureSink sink);

    TagManager() = default;
    TagManager(const TagManager &) = delete;
    TagManager &operator=(const TagManager &) = delete;

private:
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
    std::atomic<quint64> m_tagCacheGeneration{0};
    FailureSink m_failureSink;
};
