#pragma once

#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <optional>

class UserDefaults;

// The one store of saved workspaces and workspace sets, kept in the user defaults as two JSON
// arrays. It holds no copy in memory: every operation reads the stored list afresh and brings
// it into normal form (writing it back when that changed it, without a notification); every
// change stores the whole normalised list again and posts workspaceLibraryDidChange.
//
// The lists are read record by record: a damaged record is left out and the others are shown.
// A stored list that does not decode as a whole keeps its raw value under "<key>.unreadable"
// before the key is written again, so a damaged record is never thrown away unseen; a later,
// different damaged value goes under "<key>.unreadable-2" (then -3, ...), never over an earlier
// one. A move that changes both lists encodes both before it stores either; if either
// cannot be encoded it stores and posts nothing. Main thread only.
class WorkspaceLibrary
{
public:
    // Over UserDefaults::shared(); created on first use and kept for the life of the process.
    static WorkspaceLibrary &shared();

    explicit WorkspaceLibrary(UserDefaults &defaults, const Clock &clock = Clock::system());
    virtual ~WorkspaceLibrary() = default;

    const QString workspacesKey = QStringLiteral("savedWorkspaces");
    const QString workspaceSetsKey = QStringLiteral("savedWorkspaceSets");
    static QString backupKey(const QString &key);

    // Storage primitives. Loading gives nothing for a missing key, a value that is not data or
    // data that does not decode as a whole; saving stores nothing when encoding fails (and says so).
    std::optional<QList<WorkspaceSnapshot>> loadWorkspaces(const QString &key) const;
    std::optional<QList<WorkspaceSetSnapshot>> loadWorkspaceSets(const QString &key) const;
    bool saveWorkspaces(const QList<WorkspaceSnapshot> &workspaces, const QString &key);
    bool saveWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets, const QString &key);

    QList<WorkspaceSnapshot> workspaces();
    QList<WorkspaceSetSnapshot> workspaceSets();
    std::optional<WorkspaceSnapshot> findWorkspace(const QString &id);
    std::optional<WorkspaceSetSnapshot> findWorkspaceSet(const QString &id);
    std::optional<WorkspaceSnapshot> findWorkspaceInSet(const QString &setID, const QString &workspaceID);

    // Dates the record (or its tabs) lacks are stamped now, so it can be stored.
    void addWorkspace(const WorkspaceSnapshot &workspace);
    void addWorkspaceSet(const WorkspaceSetSnapshot &set);
    void renameWorkspace(const QString &id, const QString &name);
    void renameWorkspaceSet(const QString &id, const QString &name);
    void renameWorkspaceInSet(const QString &setID, const QString &workspaceID, const QString &name);
    // Removes every record with the id; commits (and posts) even when none had it.
    void deleteWorkspace(const QString &id);
    void deleteWorkspaceSet(const QString &id);
    void removeWorkspaceFromSet(const QString &setID, const QString &workspaceID);

    // Writing one record back: the first stored record with the same id is replaced by it and
    // stamped as updated now, and the list is stored and announced. Nothing is written or
    // posted when no stored record has the id.
    enum class ReplaceResult { stored, notFound, notStored };
    ReplaceResult replaceWorkspace(const WorkspaceSnapshot &workspace);
    ReplaceResult replaceWorkspaceSet(const WorkspaceSetSnapshot &set);

    // An insertion index names the position before which the record goes (the length is the
    // end); a missing index means the end.
    void moveWorkspaceIntoSet(const QString &workspaceID, const QString &setID, std::optional<qint64> index = {});
    void moveWorkspaceOutOfSet(const QString &setID, const QString &workspaceID, std::optional<qint64> index = {});
    void moveWorkspaceBetweenSets(const QString &sourceSetID, const QString &workspaceID,
                                  const QString &destinationSetID, std::optional<qint64> index = {});
    void moveWorkspaceInSet(const QString &setID, qint64 from, qint64 to);
    void moveWorkspace(qint64 from, qint64 to);
    void moveWorkspaceSet(qint64 from, qint64 to);

protected:
    // The JSON encoders of the two lists; a seam for tests of encoding failures.
    virtual std::optional<QByteArray> encodeWorkspaces(const QList<WorkspaceSnapshot> &workspaces) const;
    virtual std::optional<QByteArray> encodeWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets) const;

private:
    bool storeWorkspacesData(const QString &key, const QByteArray &data);
    bool storeWorkspaceSetsData(const QString &key, const QByteArray &data);
    void keepUnreadableValue(const QString &key);
    bool commitWorkspaces(const QList<WorkspaceSnapshot> &workspaces);
    bool commitWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets);
    void commitBoth(const QList<WorkspaceSnapshot> &workspaces, const QList<WorkspaceSetSnapshot> &sets);
    static void postChange();

    UserDefaults &m_defaults;
    const Clock &m_clock;
};
