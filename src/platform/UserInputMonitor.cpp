#include "platform/UserInputMonitor.h"

#include <utility>

UserInputMonitor &UserInputMonitor::shared()
{
    static UserInputMonitor monitor;
    return monitor;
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
    m_monitor.m_input = m_input;
    ++m_monitor.m_depth;
}

UserInputMonitor::Resumption::~Resumption()
{
    if (m_input == 0)
        return;
    --m_monitor.m_depth;
    m_monitor.m_input = m_previous;
}

UserInputMonitor::ProgramsOwn::ProgramsOwn(UserInputMonitor &monitor)
    : m_monitor(monitor)
    , m_depth(std::exchange(monitor.m_depth, 0))
{
}

UserInputMonitor::ProgramsOwn::~ProgramsOwn()
{
    m_monitor.m_depth = m_depth;
}
