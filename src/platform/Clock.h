#pragma once

#include <QDateTime>

// Source of the current time, injected where logic depends on it so tests can drive time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The wall clock, shared by all production code.
    static Clock &system();
};
