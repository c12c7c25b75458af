#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

// A clock that never goes back: the wall time at construction plus the monotonic time elapsed
// since. Waits that measure "has this stayed unchanged for a second" use it, so a wall-clock
// adjustment cannot stretch or cut them. Safe to read from any thread.
class SteadyClock final : public Clock
{
public:
    SteadyClock();

    QDateTime now() const override;

    // The one steady clock of the process.
    static SteadyClock &shared();

private:
    QDateTime m_origin;
    QElapsedTimer m_elapsed;
};
