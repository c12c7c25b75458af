#include "model/WorkspaceLibrary.h"

#include "model/AppNotification.h"
#include "model/ListMove.h"
#include "model/StrictJson.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace {

const QString component = QStringLiteral("WorkspaceLibrary");

template <typename Record>
qsizetype indexOfID(const QList<Record> &records, const QString &id)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record &r) { return r.id == id; });
    return it == records.end() ? -1 : qsizetype(it - records.begin());
}

// The records of a stored list that decode, each on its own. A damaged record is left out (and
// *damaged set); the stored value keeps it until the list is next changed, and is kept aside
// before that.
template <typename Record>
QList<Record> readableRecords(const QVariant &stored, bool (*read)(const QJsonValue &, Record &), bool *damaged)
{
    *damaged = false;
    if (!stored.isValid())
        return {};
    const auto parsed = stored.typeId() == QMetaType::QByteArray ? StrictJson::parse(stored.toByteArray())
                                                                 : std::nullopt;
    if (!parsed || !parsed->isArray()) {
        *damaged = true;
        return {};
    }
    QList<Record> records;
    for (const QJsonValue &element : parsed->toArray()) {
        Record record;
        if (read(element, record))
            records.append(std::move(record));
        else
            *damaged = true;
    }
    return records;
}

// The insertion position: the given index, else the end, clamped to 0 ... count.
qsizetype insertionPosition(std::optional<qint64> index, qsizetype count)
{
    return qsizetype(std::clamp<qint64>(index.value_or(count), 0, count));
}

// A record handed in without its dates would fail to encode and take the whole list with it:
// what is missing is stamped now.
template <typename Record>
void stampMissingDates(Record &record, const QDateTime &now)
{
    if (!record.createdAt.isValid())
        record.createdAt = now;
    if (!record.updatedAt.isValid())
        record.updatedAt = now;
}

void stampMissingDates(WorkspaceSnapshot &workspace, const QDateTime &now)
{
    stampMissingDates<WorkspaceSnapshot>(workspace, now);
    for (auto *tabs : {&workspace.leftPaneTabs, &workspace.rightPaneTabs, &workspace.bottomPaneTabs}) {
        if (*tabs) {
            for (WorkspacePaneTabSnapshot &tab : **tabs)
                stampMissingDates(tab, now);
        }
    }
}

} // namespace

WorkspaceLibrary &WorkspaceLibrary::shared()
{
    static WorkspaceLibrary *instance = new WorkspaceLibrary(UserDefaults::shared());
    return *instance;
}

WorkspaceLibrary::WorkspaceLibrary(UserDefaults &defaults, const Clock &clock)
    : m_defaults(defaults), m_clock(clock)
{
}

QString WorkspaceLibrary::backupKey(const QString &key)
{
    return key + QStringLiteral(".unreadable");
}

// Storage primitives.

std::optional<QList<WorkspaceSnapshot>> WorkspaceLibrary::loadWorkspaces(const QString &key) const
{
    const QVariant stored = m_defaults.object(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return WorkspaceSnapshot::decodeList(stored.toByteArray());
}

std::optional<QList<WorkspaceSetSnapshot>> WorkspaceLibrary::loadWorkspaceSets(const QString &key) const
{
    const QVariant stored = m_defaults.object(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return WorkspaceSetSnapshot::decodeList(stored.toByteArray());
}

void WorkspaceLibrary::keepUnreadableValue(const QString &key)
{
    const QVariant stored = m_defaults.object(key);
    // Every distinct unreadable value keeps its own backup: "<key>.unreadable", then "-2", "-3"...
    QString backup = backupKey(key);
    for (int n = 2; m_defaults.contains(backup); ++n) {
        if (m_defaults.object(backup) == stored)
            return;
        backup = backupKey(key) + QStringLiteral("-%1").arg(n);
    }
    if (!m_defaults.setValue(backup, stored))
        return;
    Log::write(component, QStringLiteral("kept unreadable value before writing"),
               {{QStringLiteral("key"), key},
                {QStringLiteral("backupKey"), backup},
                {QStringLiteral("type"), QString::fromLatin1(stored.typeName())}});
}

std::optional<QByteArray> WorkspaceLibrary::encodeWorkspaces(const QList<WorkspaceSnapshot> &workspaces) const
{
    return WorkspaceSnapshot::encodeList(workspaces);
}

std::optional<QByteArray> WorkspaceLibrary::encodeWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets) const
{
    return WorkspaceSetSnapshot::encodeList(sets);
}

bool WorkspaceLibrary::storeWorkspacesData(const QString &key, const QByteArray &data)
{
    if (m_defaults.contains(key) && !loadWorkspaces(key))
        keepUnreadableValue(key);
    return m_defaults.setValue(key, data);
}

bool WorkspaceLibrary::storeWorkspaceSetsData(const QString &key, const QByteArray &data)
{
    if (m_defaults.contains(key) && !loadWorkspaceSets(key))
        keepUnreadableValue(key);
    return m_defaults.setValue(key, data);
}

bool WorkspaceLibrary::saveWorkspaces(const QList<WorkspaceSnapshot> &workspaces, const QString &key)
{
    const auto data = encodeWorkspaces(workspaces);
    if (!data) {
        Log::warning(component, QStringLiteral("cannot encode workspaces"), {{QStringLiteral("key"), key}});
        return false;
    }
    return storeWorkspacesData(key, *data);
}

bool WorkspaceLibrary::saveWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets, const QString &key)
{
    const auto data = encodeWorkspaceSets(sets);
    if (!data) {
        Log::warning(component, QStringLiteral("cannot encode workspace sets"), {{QStringLiteral("key"), key}});
        return false;
    }
    return storeWorkspaceSetsData(key, *data);
}

// Reading: normalise, and write back what normalising changed.

QList<WorkspaceSnapshot> WorkspaceLibrary::workspaces()
{
    bool damaged = false;
    const QList<WorkspaceSnapshot> loaded
        = readableRecords(m_defaults.object(workspacesKey), &WorkspaceSnapshot::read, &damaged);
    const QList<WorkspaceSnapshot> normalized = WorkspaceSnapshot::normalizeWorkspaces(loaded, m_clock);
    // A read never replaces a damaged list; the next change does, after keeping it aside.
    if (normalized != loaded && !damaged)
        saveWorkspaces(normalized, workspacesKey);
    return normalized;
}

QList<WorkspaceSetSnapshot> WorkspaceLibrary::workspaceSets()
{
    bool damaged = false;
    const QList<WorkspaceSetSnapshot> loaded
        = readableRecords(m_defaults.object(workspaceSetsKey), &WorkspaceSetSnapshot::read, &damaged);
    const QList<WorkspaceSetSnapshot> normalized = WorkspaceSetSnapshot::normalizeWorkspaceSets(loaded, m_clock);
    if (normalized != loaded && !damaged)
        saveWorkspaceSets(normalized, workspaceSetsKey);
    return normalized;
}

std::optional<WorkspaceSnapshot> WorkspaceLibrary::findWorkspace(const QString &id)
{
    const QList<WorkspaceSnapshot> all = workspaces();
    const qsizetype index = indexOfID(all, id);
    if (index < 0)
        return std::nullopt;
    return all.at(index);
}

std::optional<WorkspaceSetSnapshot> WorkspaceLibrary::findWorkspaceSet(const QString &id)
{
    const QList<WorkspaceSetSnapshot> all = workspaceSets();
    const qsizetype index = indexOfID(all, id);
    if (index < 0)
        return std::nullopt;
    return all.at(index);
}

std::optional<WorkspaceSnapshot> WorkspaceLibrary::findWorkspaceInSet(const QString &setID,
                                                                     const QString &workspaceID)
{
    const auto set = findWorkspaceSet(setID);
    if (!set)
        return std::nullopt;
    const qsizetype index = indexOfID(set->tabs, workspaceID);
    if (index < 0)
        return std::nullopt;
    return set->tabs.at(index);
}

// Committing.

void WorkspaceLibrary::postChange()
{
    NotificationCenter::shared().post(AppNotification::workspaceLibraryDidChange);
}

bool WorkspaceLibrary::commitWorkspaces(const QList<WorkspaceSnapshot> &list)
{
    const bool stored = saveWorkspaces(WorkspaceSnapshot::normalizeWorkspaces(list, m_clock), workspacesKey);
    postChange();
    return stored;
}

bool WorkspaceLibrary::commitWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets)
{
    const bool stored = saveWorkspaceSets(WorkspaceSetSnapshot::normalizeWorkspaceSets(sets, m_clock), workspaceSetsKey);
    postChange();
    return stored;
}

void WorkspaceLibrary::commitBoth(const QList<WorkspaceSnapshot> &list, const QList<WorkspaceSetSnapshot> &sets)
{
    const auto normalizedWorkspaces = WorkspaceSnapshot::normalizeWorkspaces(list, m_clock);
    const auto normalizedSets = WorkspaceSetSnapshot::normalizeWorkspaceSets(sets, m_clock);
    // Both are encoded before either is stored, so a workspace is never lost between them.
    const auto workspacesData = encodeWorkspaces(normalizedWorkspaces);
    const auto setsData = encodeWorkspaceSets(normalizedSets);
    if (!workspacesData || !setsData) {
        Log::warning(component, QStringLiteral("move not stored: a list cannot be encoded"));
        return;
    }
    storeWorkspacesData(workspacesKey, *workspacesData);
    storeWorkspaceSetsData(workspaceSetsKey, *setsData);
    // Observers learn of both lists only once both are stored.
    postChange();
    postChange();
}

// Changes.

void WorkspaceLibrary::addWorkspace(const WorkspaceSnapshot &workspace)
{
    QList<WorkspaceSnapshot> list = workspaces();
    list.append(workspace);
    stampMissingDates(list.last(), m_clock.now());
    commitWorkspaces(list);
}

void WorkspaceLibrary::addWorkspaceSet(const WorkspaceSetSnapshot &set)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    sets.append(set);
    const QDateTime now = m_clock.now();
    stampMissingDates(sets.last(), now);
    for (WorkspaceSnapshot &tab : sets.last().tabs)
        stampMissingDates(tab, now);
    commitWorkspaceSets(sets);
}

void WorkspaceLibrary::renameWorkspace(const QString &id, const QString &name)
{
    QList<WorkspaceSnapshot> list = workspaces();
    const qsizetype index = indexOfID(list, id);
    if (index < 0)
        return;
    list[index].name = name;
    list[index].updatedAt = m_clock.now();
    commitWorkspaces(list);
}

void WorkspaceLibrary::renameWorkspaceSet(const QString &id, const QString &name)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype index = indexOfID(sets, id);
    if (index < 0)
        return;
    sets[index].name = name;
    sets[index].updatedAt = m_clock.now();
    commitWorkspaceSets(sets);
}

void WorkspaceLibrary::renameWorkspaceInSet(const QString &setID, const QString &workspaceID, const QString &name)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype setIndex = indexOfID(sets, setID);
    if (setIndex < 0)
        return;
    WorkspaceSetSnapshot &set = sets[setIndex];
    const qsizetype index = indexOfID(set.tabs, workspaceID);
    if (index < 0)
        return;
    set.tabs[index].name = name;
    set.tabs[index].updatedAt = m_clock.now();
    set.updatedAt = m_clock.now();
    commitWorkspaceSets(sets);
}

void WorkspaceLibrary::deleteWorkspace(const QString &id)
{
    QList<WorkspaceSnapshot> list = workspaces();
    list.removeIf([&](const WorkspaceSnapshot &w) { return w.id == id; });
    commitWorkspaces(list);
}

void WorkspaceLibrary::deleteWorkspaceSet(const QString &id)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    sets.removeIf([&](const WorkspaceSetSnapshot &s) { return s.id == id; });
    commitWorkspaceSets(sets);
}

void WorkspaceLibrary::removeWorkspaceFromSet(const QString &setID, const QString &workspaceID)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype setIndex = indexOfID(sets, setID);
    if (setIndex < 0)
        return;
    WorkspaceSetSnapshot &set = sets[setIndex];
    set.tabs.removeIf([&](const WorkspaceSnapshot &w) { return w.id == workspaceID; });
    set.clampSelectedIndex();
    set.updatedAt = m_clock.now();
    commitWorkspaceSets(sets);
}

WorkspaceLibrary::ReplaceResult WorkspaceLibrary::replaceWorkspace(const WorkspaceSnapshot &workspace)
{
    QList<WorkspaceSnapshot> list = workspaces();
    const qsizetype index = indexOfID(list, workspace.id);
    if (index < 0)
        return ReplaceResult::notFound;
    list[index] = workspace;
    list[index].updatedAt = m_clock.now();
    return commitWorkspaces(list) ? ReplaceResult::stored : ReplaceResult::notStored;
}

WorkspaceLibrary::ReplaceResult WorkspaceLibrary::replaceWorkspaceSet(const WorkspaceSetSnapshot &set)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype index = indexOfID(sets, set.id);
    if (index < 0)
        return ReplaceResult::notFound;
    sets[index] = set;
    sets[index].updatedAt = m_clock.now();
    return commitWorkspaceSets(sets) ? ReplaceResult::stored : ReplaceResult::notStored;
}

void WorkspaceLibrary::moveWorkspaceIntoSet(const QString &workspaceID, const QString &setID,
                                            std::optional<qint64> index)
{
    QList<WorkspaceSnapshot> list = workspaces();
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype workspaceIndex = indexOfID(list, workspaceID);
    const qsizetype setIndex = indexOfID(sets, setID);
    if (workspaceIndex < 0 || setIndex < 0)
        return;
    WorkspaceSnapshot workspace = list.takeAt(workspaceIndex);
    workspace.updatedAt = m_clock.now();
    WorkspaceSetSnapshot &set = sets[setIndex];
    const qsizetype position = insertionPosition(index, set.tabs.size());
    set.tabs.insert(position, workspace);
    set.selectedIndex = position;
    set.updatedAt = m_clock.now();
    commitBoth(list, sets);
}

void WorkspaceLibrary::moveWorkspaceOutOfSet(const QString &setID, const QString &workspaceID,
                                             std::optional<qint64> index)
{
    QList<WorkspaceSnapshot> list = workspaces();
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype setIndex = indexOfID(sets, setID);
    if (setIndex < 0)
        return;
    WorkspaceSetSnapshot &set = sets[setIndex];
    const qsizetype workspaceIndex = indexOfID(set.tabs, workspaceID);
    if (workspaceIndex < 0)
        return;
    WorkspaceSnapshot workspace = set.tabs.takeAt(workspaceIndex);
    workspace.updatedAt = m_clock.now();
    list.insert(insertionPosition(index, list.size()), workspace);
    set.clampSelectedIndex();
    set.updatedAt = m_clock.now();
    commitBoth(list, sets);
}

void WorkspaceLibrary::moveWorkspaceBetweenSets(const QString &sourceSetID, const QString &workspaceID,
                                                const QString &destinationSetID, std::optional<qint64> index)
{
    if (sourceSetID == destinationSetID) {
        const auto set = findWorkspaceSet(sourceSetID);
        if (!set)
            return;
        const qsizetype from = indexOfID(set->tabs, workspaceID);
        if (from < 0)
            return;
        moveWorkspaceInSet(sourceSetID, from, index.value_or(set->tabs.size()));
        return;
    }
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype sourceIndex = indexOfID(sets, sourceSetID);
    const qsizetype destinationIndex = indexOfID(sets, destinationSetID);
    if (sourceIndex < 0 || destinationIndex < 0)
        return;
    WorkspaceSetSnapshot &source = sets[sourceIndex];
    const qsizetype workspaceIndex = indexOfID(source.tabs, workspaceID);
    if (workspaceIndex < 0)
        return;
    WorkspaceSnapshot workspace = source.tabs.takeAt(workspaceIndex);
    workspace.updatedAt = m_clock.now();
    WorkspaceSetSnapshot &destination = sets[destinationIndex];
    const qsizetype position = insertionPosition(index, destination.tabs.size());
    destination.tabs.insert(position, workspace);
    source.clampSelectedIndex();
    destination.selectedIndex = position;
    source.updatedAt = m_clock.now();
    destination.updatedAt = m_clock.now();
    commitWorkspaceSets(sets);
}

void WorkspaceLibrary::moveWorkspaceInSet(const QString &setID, qint64 from, qint64 to)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    const qsizetype setIndex = indexOfID(sets, setID);
    if (setIndex < 0)
        return;
    WorkspaceSetSnapshot &set = sets[setIndex];
    if (!ListMove::move(set.tabs, from, to))
        return;
    set.selectedIndex = from < to ? to - 1 : to;
    set.updatedAt = m_clock.now();
    commitWorkspaceSets(sets);
}

void WorkspaceLibrary::moveWorkspace(qint64 from, qint64 to)
{
    QList<WorkspaceSnapshot> list = workspaces();
    if (ListMove::move(list, from, to))
        commitWorkspaces(list);
}

void WorkspaceLibrary::moveWorkspaceSet(qint64 from, qint64 to)
{
    QList<WorkspaceSetSnapshot> sets = workspaceSets();
    if (ListMove::move(sets, from, to))
        commitWorkspaceSets(sets);
}
