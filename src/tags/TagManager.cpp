#include "tags/TagManager.h"

#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "tags/TagNames.h"

#include <QHash>
#include <QtGlobal>

namespace {

QString pathOf(const QUrl &url)
{
    return url.toLocalFile();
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
    const QStringList entries = readTagEntries(url);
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
    QStringList names;
    for (const QString &entry : readTagEntries(url)) {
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
    const QString path = pathOf(url);
    const TagAttribute::ReadResult current = TagAttribute::read(path);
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
    if (const int code = TagAttribute::write(path, buildEntries(names, current.entries)))
        return errorForCode(code);
    return std::nullopt;
}

bool TagManager::setTags(const QStringList &names, const QUrl &url,
                         const std::optional<QUuid> &operationID)
{
    const QStringList clean = normalizeTagNames(names);
    std::lock_guard lock(m_writeMutex);
    if (const auto error = writeTagEntries(clean, url)) {
        reportFailure(operationID, url, *error);
        return false;
    }
    recordRecentTagNames(clean);
    m_tagCacheGeneration.fetch_add(1);
    return true;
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
    return setTags(names + QStringList{TagColors::localizedName(color)}, url, operationID);
}

bool TagManager::removeColorTag(TagColor color, const QUrl &url,
                                const std::optional<QUuid> &operationID)
{
    std::lock_guard lock(m_writeMutex);
    const TagAttribute::ReadResult current = readTagEntryList(url);
    if (current.status == TagAttribute::Status::Unreadable) {
        // Writing the remaining names would clear tags that could not be read.
        reportFailure(operationID, url, errorFor(current));
        return false;
    }
    QStringList names;
    for (const QString &entry : current.entries) {
        if (TagColors::ofEntry(entry) != color)
            names.append(TagEntryParts::split(entry).name);
    }
    return setTags(names, url, operationID);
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
    const QStringList clean = normalizeTagNames(names);
    if (clean.isEmpty())
        return;
    std::lock_guard lock(m_recentMutex);
    UserDefaults &defaults = UserDefaults::shared();
    QStringList recent = defaults.stringArrayForKey(recentTagNamesDefaultsKey);
    for (auto it = clean.crbegin(); it != clean.crend(); ++it) {
        const QString &name = *it;
        recent.removeIf([&name](const QString &old) { return tagNamesEqual(old, name); });
        recent.prepend(name);
    }
    if (recent.size() > maxRecentTagNames)
        recent.resize(maxRecentTagNames);
    defaults.setValue(recentTagNamesDefaultsKey, recent);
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
    Log::plain(QStringLiteral("Failed to set tags for ") + pathOf(url) + QStringLiteral(": ")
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
