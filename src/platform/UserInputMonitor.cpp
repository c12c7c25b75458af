#include "platform/UserInputMonitor.h"

#include <QThread>
#include <utility>

UserInputMonitor &UserInputMonitor::shared()
{
    static UserInputMonitor monitor;
    return monitor;
}

int UserInputMonitor::currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

void UserInputMonitor::deliveryStarted()
{
    if (m_depth > 0 && inDeeperLoop()) {
        m_outer.append({m_depth, m_input, m_loopLevel});
        m_depth = 0;
    }
    if (m_depth++ == 0) {
        m_input = ++m_inputCount;
        m_loopLevel = currentLoopLevel();
    }
}

void UserInputMonitor::deliveryEnded()
{
    if (--m_depth == 0 && !m_outer.isEmpty()) {
        const Outer outer = m_outer.takeLast();
        m_depth = outer.depth;
        m_input = outer.input;
        m_loopLevel = outer.loopLevel;
    }
}

UserInputMonitor::Scope::Scope(UserInputMonitor &monitor)
    : m_monitor(monitor)
{
    m_monitor.deliveryStarted();
}

UserInputMonitor::Scope::~Scope()
{
    m_monitor.deliveryEnded();
}

UserInputMonitor::Resumption::Resumption(quint64 input, UserInputMonitor &monitor)
    : m_monitor(monitor)
    , m_input(input)
{
    if (m_input == 0)
        return;
    m_previous = m_monitor.m_input;
    m_previousLoopLevel = m_monitor.m_loopLevel;
    m_monitor.m_input = m_input;
    m_monitor.m_loopLevel = currentLoopLevel();
    ++m_monitor.m_depth;
}

UserInputMonitor::Resumption::~Resumption()
{
    if (m_input == 0)
        return;
    --m_monitor.m_depth;
    m_monitor.m_input = m_previous;
    m_monitor.m_loopLevel = m_previousLoopLevel;
}

UserInputMonitor::ProgramsOwn::ProgramsOwn(UserInputMonitor &monitor)
    : m_monitor(monitor)
    , m_depth(std::exchange(monitor.m_depth, 0))
    , m_loopLevel(monitor.m_loopLevel)
{
}

UserInputMonitor::ProgramsOwn::~ProgramsOwn()
{
    m_monitor.m_depth = m_depth;
    m_monitor.m_loopLevel = m_loopLevel;
}
