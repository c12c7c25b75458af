#include "platform/SteadyClock.h"

SteadyClock::SteadyClock() : m_origin(QDateTime::currentDateTimeUtc())
{
    m_elapsed.start();
}

QDateTime SteadyClock::now() const
{
    return m_origin.addMSecs(m_elapsed.elapsed());
}

SteadyClock &SteadyClock::shared()
{
    static SteadyClock clock;
    return clock;
}
