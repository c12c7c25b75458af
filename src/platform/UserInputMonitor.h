#pragma once

#include <QtGlobal>

// Whether the main thread is delivering a press or release of a mouse button or a key right
// now, and which one. The application raises it around the delivery of such events (in
// notify()), so code reached from a selection change can tell the user's doing from
// programmatic selections. A view that tells of the person's change a turn later (the column
// view coalesces its reports) raises it again for that input around its report.
// Main thread only.
class UserInputMonitor
{
public:
    static UserInputMonitor &shared();

    bool isHandlingUserInput() const { return m_depth > 0; }
    // The input being delivered, numbered from 1 by outermost delivery; 0 when none is.
    quint64 currentInput() const { return m_depth > 0 ? m_input : 0; }

    // The application's event delivery reports each press or release it delivers; nested
    // deliveries count, as part of the outermost one.
    void deliveryStarted()
    {
        if (m_depth++ == 0)
            m_input = ++m_inputCount;
    }
    void deliveryEnded() { --m_depth; }

    // A new input, raised for its lifetime; scopes nest (an event delivered inside another).
    class Scope
    {
    public:
        explicit Scope(UserInputMonitor &monitor = UserInputMonitor::shared());
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        UserInputMonitor &m_monitor;
    };

    // An earlier input raised again for its lifetime (input 0: nothing is raised), so that what
    // is done now on its behalf counts as that input.
    class Resumption
    {
    public:
        explicit Resumption(quint64 input, UserInputMonitor &monitor = UserInputMonitor::shared());
        ~Resumption();
        Resumption(const Resumption &) = delete;
        Resumption &operator=(const Resumption &) = delete;

    private:
        UserInputMonitor &m_monitor;
        const quint64 m_input;
        quint64 m_previous = 0;
    };

    // The program's own doing for its lifetime: no input is raised, also inside the delivery of
    // one (a report of the program's selection that a key runs early, before the key acts).
    class ProgramsOwn
    {
    public:
        explicit ProgramsOwn(UserInputMonitor &monitor = UserInputMonitor::shared());
        ~ProgramsOwn();
        ProgramsOwn(const ProgramsOwn &) = delete;
        ProgramsOwn &operator=(const ProgramsOwn &) = delete;

    private:
        UserInputMonitor &m_monitor;
        const int m_depth;
    };

private:
    int m_depth = 0;
    quint64 m_input = 0;
    quint64 m_inputCount = 0;
};
