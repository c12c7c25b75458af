#include "platform/UndoManager.h"

#include "platform/ReleasedMemory.h"

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

std::deque<UndoManager::Group> &UndoManager::listForRegistration()
{
    return m_state == State::undoing ? m_redo : m_undo;
}

UndoManager::ActionId UndoManager::registerUndo(QObject *target, std::function<void()> fn)
{
    if (!fn)
        return 0;
    if (m_state == State::normal && !m_redo.empty()) {
        m_redo.clear();
        ReleasedMemory::returnToSystem();
    }
    const ActionId id = ++m_lastId;
    if (m_hasOpen) {
        m_open.actions.push_back({target, std::move(fn), id});
    } else {
        auto &list = listForRegistration();
        list.push_back(Group{{Action{target, std::move(fn), id}}, {}});
        trim(list);
    }
    emit changed();
    return id;
}

void UndoManager::withdraw(ActionId id)
{
    if (id == 0)
        return;
    const auto isIt = [id](const Action &a) { return a.id == id; };
    bool removed = std::erase_if(m_open.actions, isIt) > 0;
    for (auto *list : {&m_undo, &m_redo}) {
        for (auto &group : *list)
            removed = std::erase_if(group.actions, isIt) > 0 || removed;
        std::erase_if(*list, [](const Group &g) { return g.actions.empty(); });
    }
    if (removed)
        emit changed();
}

void UndoManager::setActionName(const QString &name)
{
    if (m_hasOpen) {
        m_open.name = name;
    } else {
        auto &list = listForRegistration();
        if (list.empty())
            return;
        list.back().name = name;
    }
    emit changed();
}

void UndoManager::beginUndoGrouping()
{
    if (m_groupingLevel++ == 0 && m_state == State::normal) {
        m_open = Group{};
        m_hasOpen = true;
    }
}

void UndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0)
        return;
    if (--m_groupingLevel == 0 && m_state == State::normal)
        closeOpenGroup();
}

void UndoManager::closeOpenGroup()
{
    if (!m_hasOpen)
        return;
    m_hasOpen = false;
    Group group = std::move(m_open);
    m_open = Group{};
    if (group.actions.empty())
        return;
    auto &list = listForRegistration();
    list.push_back(std::move(group));
    trim(list);
    emit changed();
}

void UndoManager::trim(std::deque<Group> &list)
{
    bool dropped = false;
    while (m_levels > 0 && int(list.size()) > m_levels) {
        list.pop_front();
        dropped = true;
    }
    if (dropped)
        ReleasedMemory::returnToSystem();
}

bool UndoManager::canUndo() const
{
    return !m_undo.empty();
}

bool UndoManager::canRedo() const
{
    return !m_redo.empty();
}

QString UndoManager::undoActionName() const
{
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}

void UndoManager::undo()
{
    if (m_groupingLevel > 0) {
        m_groupingLevel = 0;
        closeOpenGroup();
    }
    run(m_undo, State::undoing);
}

void UndoManager::redo()
{
    run(m_redo, State::redoing);
}

// Runs the newest group of from; what the actions register meanwhile becomes one group of the
// opposite list, named as the actions name it.
void UndoManager::run(std::deque<Group> &from, State state)
{
    if (from.empty() || m_state != State::normal)
        return;
    Group group = std::move(from.back());
    from.pop_back();
    m_state = state;
    m_runningName = group.name;
    m_open = Group{};
    m_hasOpen = true;
    emit changed();
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it) {
        if (it->target)
            it->fn();
    }
    m_hasOpen = false;
    Group opposite = std::move(m_open);
    m_open = Group{};
    if (!opposite.actions.empty()) {
        auto &list = state == State::undoing ? m_redo : m_undo;
        list.push_back(std::move(opposite));
        trim(list);
    }
    m_state = State::normal;
    m_runningName.clear();
    emit changed();
}

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levels = qMax(0, levels);
    trim(m_undo);
    trim(m_redo);
    emit changed();
}

void UndoManager::removeAllActions(QObject *target)
{
    for (auto *list : {&m_undo, &m_redo}) {
        for (auto &group : *list)
            std::erase_if(group.actions, [target](const Action &a) { return a.target == target; });
        std::erase_if(*list, [](const Group &g) { return g.actions.empty(); });
    }
    emit changed();
}

void UndoManager::removeAllActions()
{
    const bool dropped = !m_undo.empty() || !m_redo.empty();
    m_undo.clear();
    m_redo.clear();
    // A step may hold the items of a job of thousands: what the allocator keeps of them goes back.
    if (dropped)
        ReleasedMemory::returnToSystem();
    emit changed();
}
