#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

// An undo history with the platform's semantics (not QUndoStack, whose push runs the action):
// - registerUndo(target, fn) records how to undo something that has just been done;
// - while undo() runs, registrations go to the redo list; while redo() runs, to the undo list
//   (and keep the redo list); any other registration clears the redo list;
// - registrations between beginUndoGrouping() and endUndoGrouping() form one group, undone as
//   one step in reverse order of registration; outside an explicit group each registration is
//   a group of its own;
// - setActionName names the group being built or, when none is open, the last one;
// - at most levelsOfUndo() groups are kept (0 = no limit); older ones are dropped.
// - withdraw(id) takes back one registration, for work that registered its opposite step
//   before it ran and then found nothing to do.
// An action whose target has died is skipped. Main thread only.
class UndoManager : public QObject
{
    Q_OBJECT
public:
    explicit UndoManager(QObject *parent = nullptr);

    using ActionId = quint64;

    // The id names this one registration (0 when fn is empty and nothing was registered).
    ActionId registerUndo(QObject *target, std::function<void()> fn);
    // Removes the registration wherever it is (the group being built, the undo or the redo
    // list); a group left empty goes too. An action that has run or been dropped is ignored.
    void withdraw(ActionId id);
    void setActionName(const QString &name);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }

    bool canUndo() const;
    bool canRedo() const;
    QString undoActionName() const;
    QString redoActionName() const;
    bool isUndoing() const { return m_state == State::undoing; }
    bool isRedoing() const { return m_state == State::redoing; }
    // While undo() or redo() runs: the name of the group being run (the opposite step usually
    // carries the same name); empty otherwise.
    QString runningActionName() const { return m_runningName; }

    void undo();
    void redo();

    int levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(int levels);

    // Drops every action of target from both lists (for owners that go away).
    void removeAllActions(QObject *target);
    void removeAllActions();

signals:
    // The lists, their names or the undoing state changed.
    void changed();

private:
    struct Action
    {
        QPointer<QObject> target;
        std::function<void()> fn;
        ActionId id = 0;
    };
    struct Group
    {
        std::vector<Action> actions;
        QString name;
    };
    enum class State { normal, undoing, redoing };

    std::deque<Group> &listForRegistration();
    void closeOpenGroup();
    void trim(std::deque<Group> &list);
    void run(std::deque<Group> &from, State state);

    std::deque<Group> m_undo; // newest at the back
    std::deque<Group> m_redo;
    Group m_open;             // the group being built (explicit grouping, or an undo/redo run)
    bool m_hasOpen = false;
    int m_groupingLevel = 0;
    int m_levels = 0;
    State m_state = State::normal;
    QString m_runningName;
    ActionId m_lastId = 0;
};
