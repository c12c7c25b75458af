#pragma once

#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/UserDefaults.h"
#include "preferences/WorkspaceManagerPrompter.h"
#include "preferences/WorkspaceOpener.h"

#include <QList>
#include <QStringList>
#include <QTimeZone>

// Answers every question with the next scripted button position and keeps what was asked.
class ScriptedPrompter final : public WorkspaceManagerPrompter
{
public:
    QList<int> answers;
    QList<Question> asked;

    int ask(const Question &question) override
    {
        asked.append(question);
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
};

// Keeps every open request as "ws ID", "set ID" or "window ID NAME".
class RecordingOpener final : public WorkspaceOpener
{
public:
    QStringList calls;

    void openWorkspaceByID(const QString &id) override { calls.append("ws " + id); }
    void openWorkspaceSetByID(const QString &id) override { calls.append("set " + id); }
    void openWorkspaceInActiveWindow(const WorkspaceSnapshot &workspace) override
    {
        calls.append("window " + workspace.id + " " + workspace.name);
    }
};

// Saved records for the library: fixed dates, the left folder named after the id.
namespace WorkspaceRecords {

inline WorkspaceSnapshot workspace(const QString &id, const QString &name = QString())
{
    WorkspaceSnapshot w;
    w.id = id;
    w.name = name.isEmpty() ? id : name;
    w.leftPane.directoryPath = "/home/u/" + id;
    w.rightPane.directoryPath = "/tmp";
    w.createdAt = QDateTime(QDate(2025, 5, 1), QTime(9, 0), QTimeZone::utc());
    w.updatedAt = w.createdAt;
    return w;
}

inline WorkspaceSetSnapshot set(const QString &id, const QStringList &workspaceIDs,
                                qint64 selected = 0)
{
    WorkspaceSetSnapshot s{id, id, {}, selected, workspace(id).createdAt, workspace(id).createdAt};
    for (const QString &w : workspaceIDs)
        s.tabs.append(workspace(w));
    return s;
}

// Stores the lists as they are; the library normalises them when it reads.
inline void store(const QList<WorkspaceSnapshot> &workspaces,
                  const QList<WorkspaceSetSnapshot> &sets = {})
{
    UserDefaults::shared().setValue("savedWorkspaces", *WorkspaceSnapshot::encodeList(workspaces));
    UserDefaults::shared().setValue("savedWorkspaceSets", *WorkspaceSetSnapshot::encodeList(sets));
}

} // namespace WorkspaceRecords
