#include "platform/UserInputMonitor.h"

UserInputMonitor &UserInputMonitor::shared()
{
    static UserInputMonitor monitor;
    return monitor;
}

UserInputMonitor::Scope::Scope(UserInputMonitor &monitor)
    : m_monitor(monitor)
{
    ++m_monitor.m_depth;
}

UserInputMonitor::Scope::~Scope()
{
    --m_monitor.m_depth;
}

