#pragma once

#include <QList>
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

    // An input counts in the event loop its delivery began in: an alert or dialog it opens runs
    // a loop of its own, where what the program does meanwhile (a timer's pass in another pane)
    // is not the person's doing, and a press made there is a new input.
    bool isHandlingUserInput() const { return m_depth > 0 && !inDeeperLoop(); }
    // The input being delivered, numbered from 1 by outermost delivery; 0 when none is.
    quint64 currentInput() const { return isHandlingUserInput() ? m_input : 0; }

    // The application's event delivery reports each press or release it delivers; nested
    // deliveries in the same event loop count as part of the outermost one.
    void deliveryStarted();
    void deliveryEnded();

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
        int m_previousLoopLevel = 0;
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
        const int m_loopLevel;
    };

private:
    // The input raised in an outer event loop while one made in a deeper loop is delivered.
    struct Outer
    {
        int depth;
        quint64 input;
        int loopLevel;
    };

    static int currentLoopLevel();
    bool inDeeperLoop() const { return currentLoopLevel() > m_loopLevel; }

    int m_depth = 0;
    quint64 m_input = 0;
    quint64 m_inputCount = 0;
    int m_loopLevel = 0;
    QList<Outer> m_outer;
};
