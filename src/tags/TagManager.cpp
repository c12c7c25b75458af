#include "tags/TagManager.h"

#include "platform/FilePath.h"

#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "tags/TagEditPass.h"
#include "tags/TagNames.h"

#include <QHash>
#include <cerrno>
#include <QSet>
#include <QtGlobal>

namespace {

// The exact bytes the URL names: a text form would tag a neighbour that shares the text.
QByteArray pathOf(const QUrl &url)
{
    return FilePath::fromUrl(url);
}

QStringList namesOfEntries(const QStringList &entries)
{
    QStringList names;
    names.reserve(entries.size());
    for (const QString &entry : entries)
        names.append(TagEntryParts::split(entry).name);
    return names;
}

} // namespace

TagManager &TagManager::shared()
{
    static TagManager instance;
    return instance;
}

TagManager::TagManager()
{
    m_writerQueue.setMaxThreadCount(1);
}

TagManager::~TagManager()
{
    m_writerQueue.waitForDone();
}

TagAttribute::ReadResult TagManager::readTagEntryList(const QUrl &url) const
{
    return TagAttribute::read(pathOf(url));
}

QStringList TagManager::readTagEntries(const QUrl &url) const
{
    return readTagEntryList(url).entries;
}

QStringList TagManager::tagNames(const QUrl &url) const
{
    return namesOfEntries(readTagEntries(url));
}

TagColorList TagManager::tagColors(const QUrl &url) const
{
    return colorsOfEntries(readTagEntries(url));
}

TagColorList TagManager::colorsOfEntries(const QStringList &entries)
{
    // A tag that is itself named after a colour decides; label numbers count only without one.
    TagColorList colors;
    for (const QString &name : namesOfEntries(entries)) {
        if (const auto color = TagColors::fromTagName(name))
            colors.append(*color);
    }
    if (!colors.isEmpty())
        return colors;
    for (const QString &entry : entries) {
        if (const auto color = TagColors::ofEntry(entry))
            colors.append(*color);
    }
    return colors;
}

QStringList TagManager::additionalTagNames(const QUrl &url) const
{
    return additionalNamesOfEntries(readTagEntries(url));
}

QStringList TagManager::additionalNamesOfEntries(const QStringList &entries)
{
    QStringList names;
    for (const QString &entry : entries) {
        const TagEntryParts parts = TagEntryParts::split(entry);
        const QString name = parts.name.trimmed();
        const qint64 number = parts.number().value_or(0);
        if (name.isEmpty() || number != 0 || TagColors::fromTagName(name))
            continue;
        names.append(name);
    }
    return normalizeTagNames(names);
}

QStringList TagManager::buildEntries(const QStringList &names, const QStringList &current) const
{
    QHash<QString, QString> existing;
    for (const QString &entry : current) {
        const QString name = TagEntryParts::split(entry).name;
        if (!existing.contains(name))
            existing.insert(name, entry);
    }
    QStringList entries;
    entries.reserve(names.size());
    for (const QString &name : names) {
        if (const auto it = existing.constFind(name); it != existing.cend()) {
            entries.append(*it);
            continue;
        }
        const auto color = TagColors::fromTagName(name);
        if (color && !name.contains(QLatin1Char('\n')))
            entries.append(name + QLatin1Char('\n') + QString::number(TagColors::rawValue(*color)));
        else
            entries.append(name);
    }
    return entries;
}

std::optional<TagManager::WriteError> TagManager::writeTagEntries(const QStringList &names,
                                                                   const QUrl &url)
{
    std::lock_guard lock(m_writeMutex);
    return writeTagEntries(names, url, readTagEntryList(url));
}

std::optional<TagManager::WriteError> TagManager::writeTagEntries(const QStringList &names, const QUrl &url,
                                                                   const TagAttribute::ReadResult &current)
{
    const QByteArray path = pathOf(url);
    if (current.status == TagAttribute::Status::Unsupported)
        return errorFor(current);
    if (names.isEmpty()) {
        // Clearing every tag is what the caller asked for, whatever the attribute held.
        if (const int code = TagAttribute::remove(path))
            return errorForCode(code);
        return std::nullopt;
    }
    // The entries of names the attribute already lists are carried over, so a list that
    // could not be read must not be replaced.
    if (current.status == TagAttribute::Status::Unreadable)
        return errorFor(current);
    const std::optional<QByteArray> bytes = encodedEntries(buildEntries(names, current.entries));
    if (!bytes)
        return errorForCode(EINVAL);
    if (const int code = TagAttribute::writeEncoded(path, *bytes))
        return errorForCode(code);
    return std::nullopt;
}

std::optional<QByteArray> TagManager::encodedEntries(const QStringList &entries)
{
    // A bulk edit writes the same list to file after file: encode it once.
    if (!m_lastEncoded || m_lastEncoded->first != entries) {
        const std::optional<QByteArray> bytes = TagAttribute::encode(entries);
        if (!bytes)
            return std::nullopt;
        m_lastEncoded = std::pair(entries, *bytes);
    }
    return m_lastEncoded->second;
}

bool TagManager::setTags(const QStringList &names, const QUrl &url,
                         const std::optional<QUuid> &operationID)
{
    return setTagsReporting(names, url, reporterFor(operationID));
}

bool TagManager::setColorTags(const TagColorList &colors, const QUrl &url,
                              const std::optional<QUuid> &operationID)
{
    QStringList names;
    for (const TagColor color : colors) {
        if (color != TagColor::None)
            names.append(TagColors::localizedName(color));
    }
    return setTags(names, url, operationID);
}

bool TagManager::addColorTag(TagColor color, const QUrl &url,
                             const std::optional<QUuid> &operationID)
{
    return addColorTagReporting(color, url, reporterFor(operationID));
}

bool TagManager::removeColorTag(TagColor color, const QUrl &url,
                                const std::optional<QUuid> &operationID)
{
    return removeColorTagReporting(color, url, reporterFor(operationID));
}

bool TagManager::setTagsReporting(const QStringList &names, const QUrl &url, const ErrorReport &report)
{
    std::lock_guard lock(m_writeMutex);
    return storeTags(names, url, readTagEntryList(url), report);
}

bool TagManager::storeTags(const QStringList &names, const QUrl &url,
                           const TagAttribute::ReadResult &current, const ErrorReport &report)
{
    const QStringList clean = normalizeTagNames(names);
    if (const auto error = writeTagEntries(clean, url, current)) {
        report(url, *error);
        return false;
    }
    recordRecentTagNames(clean);
    m_tagCacheGeneration.fetch_add(1);
    return true;
}

bool TagManager::addColorTagReporting(TagColor color, const QUrl &url, const ErrorReport &report)
{
    if (color == TagColor::None)
        return false;
    std::lock_guard lock(m_writeMutex);
    const QStringList entries = readTagEntries(url);
    const QStringList names = namesOfEntries(entries);
    for (const QString &name : names) {
        if (TagColors::fromTagName(name) == color)
            return true;
    }
    for (const QString &entry : entries) {
        if (TagColors::ofEntry(entry) == color)
            return true;
    }
    // An unreadable attribute reads as no entries here; the write below then refuses it.
    return setTagsReporting(names + QStringList{TagColors::localizedName(color)}, url, report);
}

bool TagManager::removeColorTagReporting(TagColor color, const QUrl &url, const ErrorReport &report)
{
    std::lock_guard lock(m_writeMutex);
    const TagAttribute::ReadResult current = readTagEntryList(url);
    if (current.status == TagAttribute::Status::Unreadable) {
        // Writing the remaining names would clear tags that could not be read.
        report(url, errorFor(current));
        return false;
    }
    QStringList names;
    for (const QString &entry : current.entries) {
        if (TagColors::ofEntry(entry) != color)
            names.append(TagEntryParts::split(entry).name);
    }
    return setTagsReporting(names, url, report);
}

bool TagManager::editTagNames(const std::function<QStringList(QStringList)> &edit, const QUrl &url,
                              const ErrorReport &report)
{
    return editTagNamesAt(edit, url, report, nullptr);
}

bool TagManager::editTagNamesAt(const std::function<QStringList(QStringList)> &edit, const QUrl &url,
                                const ErrorReport &report, std::optional<EditMemo> *memo)
{
    // One read-modify-write under the lock: no other writer can slip in between.
    std::lock_guard lock(m_writeMutex);
    const QByteArray path = pathOf(url);
    const TagAttribute::RawRead raw = TagAttribute::readBytes(path);
    // No attribute and an empty one both mean no tags.
    const bool plainRead = raw.errorCode == 0 || raw.errorCode == ENODATA;
    if (memo && *memo && plainRead && (*memo)->read == raw.bytes)
        return storeEditedTags(url, path, (*memo)->names, (*memo)->written, report);

    const TagAttribute::ReadResult current = TagAttribute::interpret(raw);
    if (current.status != TagAttribute::Status::Ok) {
        report(url, errorFor(current));
        return false;
    }
    const QStringList names = normalizeTagNames(edit(namesOfEntries(current.entries)));
    std::optional<QByteArray> bytes; // none: every tag goes, whatever the attribute held
    if (!names.isEmpty()) {
        // The entries of names the attribute already lists are carried over.
        bytes = encodedEntries(buildEntries(names, current.entries));
        if (!bytes) {
            report(url, errorForCode(EINVAL));
            return false;
        }
    }
    if (memo)
        *memo = EditMemo{raw.bytes, names, bytes};
    return storeEditedTags(url, path, names, bytes, report);
}

bool TagManager::storeEditedTags(const QUrl &url, const QByteArray &path, const QStringList &names,
                                 const std::optional<QByteArray> &bytes, const ErrorReport &report)
{
    if (const int code = bytes ? TagAttribute::writeEncoded(path, *bytes) : TagAttribute::remove(path)) {
        report(url, errorForCode(code));
        return false;
    }
    recordRecentTagNames(names);
    m_tagCacheGeneration.fetch_add(1);
    return true;
}

TagManager::ErrorReport TagManager::reporterFor(const std::optional<QUuid> &operationID)
{
    return [this, operationID](const QUrl &url, const WriteError &error) {
        reportFailure(operationID, url, error);
    };
}

void TagManager::setColorTagsOnItems(const TagColorList &colors, const QList<QUrl> &urls,
                                     Completion completion)
{
    QStringList names;
    for (const TagColor color : colors) {
        if (color != TagColor::None)
            names.append(TagColors::localizedName(color));
    }
    startBulkEdit(urls, [this, names](const QUrl &url, const ErrorReport &report) {
        return setTagsReporting(names, url, report);
    }, std::move(completion));
}

void TagManager::addColorTagToItems(TagColor color, const QList<QUrl> &urls, Completion completion)
{
    startBulkEdit(urls, [this, color](const QUrl &url, const ErrorReport &report) {
        return addColorTagReporting(color, url, report);
    }, std::move(completion));
}

void TagManager::removeColorTagFromItems(TagColor color, const QList<QUrl> &urls, Completion completion)
{
    startBulkEdit(urls, [this, color](const QUrl &url, const ErrorReport &report) {
        return removeColorTagReporting(color, url, report);
    }, std::move(completion));
}

void TagManager::applyTagEdits(const QStringList &addedNames, const QStringList &removedNames,
                               const QList<QUrl> &urls, Completion completion)
{
    const QStringList added = normalizeTagNames(addedNames);
    const QStringList removed = normalizeTagNames(removedNames);
    if (urls.isEmpty() || (added.isEmpty() && removed.isEmpty())) {
        if (completion)
            completion(true);
        return;
    }
    QSet<QString> removedKeys;
    for (const QString &name : removed)
        removedKeys.insert(foldTagName(name));
    // Removal first, so a name both removed and added ends up at the end of the list.
    auto edit = [added, removedKeys](QStringList names) {
        if (!removedKeys.isEmpty()) {
            names.removeIf([&removedKeys](const QString &name) {
                return removedKeys.contains(foldTagName(name.trimmed()));
            });
        }
        if (!added.isEmpty()) {
            QSet<QString> keys;
            for (const QString &name : std::as_const(names))
                keys.insert(foldTagName(name.trimmed()));
            for (const QString &name : added) {
                const QString key = foldTagName(name);
                if (!keys.contains(key)) {
                    names.append(name);
                    keys.insert(key);
                }
            }
        }
        return names;
    };
    // The pass runs on the one writer thread, so the memo is never shared.
    auto memo = std::make_shared<std::optional<EditMemo>>();
    startBulkEdit(urls, [this, edit, memo](const QUrl &url, const ErrorReport &report) {
        return editTagNamesAt(edit, url, report, memo.get());
    }, std::move(completion));
}

void TagManager::startBulkEdit(const QList<QUrl> &urls, ItemEdit edit, Completion completion)
{
    QStringList fileNames;
    fileNames.reserve(urls.size());
    for (const QUrl &url : urls)
        fileNames.append(url.fileName());
    const std::optional<QUuid> origin =
        m_originWindowProvider && MainQueue::isMainThread() ? m_originWindowProvider() : std::nullopt;
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), L10n::text(QStringLiteral("menu.tag")), false, Progress::create(urls.size()),
        urls, fileNames, QString(), QDateTime::currentDateTimeUtc(), origin, std::nullopt});
    FileOperationProgressTracker::shared().registerOperation(info);
    m_writerQueue.start(new TagEditPass(*this, info, std::move(edit), std::move(completion)));
}

QStringList TagManager::recentTagNames(int limit) const
{
    if (limit < 1)
        return {};
    const QStringList stored = UserDefaults::shared().stringArrayForKey(recentTagNamesDefaultsKey);
    return stored.mid(0, limit);
}

void TagManager::recordRecentTagNames(const QStringList &names)
{
    std::lock_guard lock(m_recentMutex);
    UserDefaults &defaults = UserDefaults::shared();
    const QStringList stored = defaults.stringArrayForKey(recentTagNamesDefaultsKey);
    // A bulk edit records the same names for file after file, and recording names again right
    // after they were recorded changes nothing.
    if (m_lastRecorded && m_lastRecorded->first == names && m_lastRecorded->second == stored)
        return;
    const QStringList clean = normalizeTagNames(names);
    if (clean.isEmpty())
        return;
    QStringList recent = stored;
    for (auto it = clean.crbegin(); it != clean.crend(); ++it) {
        const QString &name = *it;
        recent.removeIf([&name](const QString &old) { return tagNamesEqual(old, name); });
        recent.prepend(name);
    }
    if (recent.size() > maxRecentTagNames)
        recent.resize(maxRecentTagNames);
    // A bulk edit records the same names for file after file: store only a real change.
    if (recent != stored)
        defaults.setValue(recentTagNamesDefaultsKey, recent);
    m_lastRecorded = std::pair(names, recent);
}

void TagManager::recordTagWriteFailure(const std::optional<QUuid> &operationID, const QUrl &url,
                                       const QString &message,
                                       const std::optional<QUuid> &originWindowID)
{
    const WriteFailure failure{operationID, url, message, originWindowID};
    if (m_failureSink)
        m_failureSink(failure);
    else
        recordInProgressTracker(failure);
}

void TagManager::recordTagWriteFailures(const QList<WriteFailure> &failures)
{
    if (failures.isEmpty())
        return;
    if (m_failureSink) {
        for (const WriteFailure &failure : failures)
            m_failureSink(failure);
        return;
    }
    // Rows of a bulk edit always carry its operation; a stray one is recorded on its own.
    QList<FailedFileInfo> rows;
    rows.reserve(failures.size());
    const QString operationType = L10n::text(QStringLiteral("menu.tag"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const WriteFailure &failure : failures) {
        if (!failure.operationID) {
            recordInProgressTracker(failure);
            continue;
        }
        rows.append(FailedFileInfo{QUuid::createUuid(), *failure.operationID, failure.url, failure.url,
                                   operationType, failure.message, false, now});
    }
    FileOperationProgressTracker::shared().appendFailures(rows);
}

void TagManager::setOriginWindowProvider(std::function<std::optional<QUuid>()> provider)
{
    m_originWindowProvider = std::move(provider);
}

void TagManager::recordInProgressTracker(const WriteFailure &failure)
{
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    const QString operationType = L10n::text(QStringLiteral("menu.tag"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto failureRow = [&](const QUuid &operationID) {
        return FailedFileInfo{QUuid::createUuid(), operationID, failure.url, failure.url,
                              operationType, failure.message, false, now};
    };
    if (failure.operationID) {
        // The bulk edit that owns the operation completes it.
        tracker.appendFailure(failureRow(*failure.operationID));
        return;
    }
    // A single write outside an edit shows up as a failed tag operation of its own.
    const QString name = failure.url.fileName();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), operationType, false, Progress::create(1), {failure.url}, {name}, name,
        now, failure.originWindowID, std::nullopt});
    tracker.registerOperation(info);
    tracker.appendFailure(failureRow(info->id));
    tracker.completeOperation(info->id, 0, false, now, {}, {});
}

void TagManager::setFailureSink(FailureSink sink)
{
    m_failureSink = std::move(sink);
}

void TagManager::reportFailure(const std::optional<QUuid> &operationID, const QUrl &url,
                               const WriteError &error)
{
    Log::warning(QString(), QStringLiteral("Failed to set tags for ") + FilePath::displayText(pathOf(url)) + QStringLiteral(": ")
               + error.description);
    // No window is known off the main thread, and none exists yet on it.
    const std::optional<QUuid> originWindowID;
    auto record = [this, operationID, url, message = error.message, originWindowID] {
        recordTagWriteFailure(operationID, url, message, originWindowID);
    };
    if (MainQueue::isMainThread())
        record();
    else
        MainQueue::async(nullptr, std::move(record));
}

TagManager::WriteError TagManager::errorFor(const TagAttribute::ReadResult &read)
{
    if (read.status == TagAttribute::Status::Unsupported)
        return errorForCode(read.errorCode);
    return WriteError{read.errorCode, L10n::text(QStringLiteral("tags.error.unreadable")),
                      read.errorCode ? QStringLiteral("unreadable tag attribute (%1)")
                                           .arg(qt_error_string(read.errorCode))
                                     : QStringLiteral("undecodable tag attribute")};
}

TagManager::WriteError TagManager::errorForCode(int code)
{
    const QString systemText = qt_error_string(code);
    const QString message = TagAttribute::isUnsupportedError(code)
                                ? L10n::text(QStringLiteral("tags.error.unsupported"))
                                : systemText;
    return WriteError{code, message, QStringLiteral("%1 (errno %2)").arg(systemText).arg(code)};
}

QStringList additionalTagNamesOfItems(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return {};
    TagManager &manager = TagManager::shared();
    const QStringList first = deduplicateTagNames(manager.additionalTagNames(urls.first()));
    if (urls.size() == 1)
        return first;
    auto keysOf = [](const QStringList &names) {
        QSet<QString> keys;
        for (const QString &name : names)
            keys.insert(foldTagName(name));
        return keys;
    };
    QSet<QString> common = keysOf(first);
    for (qsizetype i = 1; i < urls.size() && !common.isEmpty(); ++i)
        common.intersect(keysOf(deduplicateTagNames(manager.additionalTagNames(urls[i]))));
    QStringList result;
    for (const QString &name : first) {
        if (common.contains(foldTagName(name)))
            result.append(name);
    }
    return result;
}
