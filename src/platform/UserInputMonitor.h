#pragma once

// Whether the main thread is delivering a press or release of a mouse button or a key right
// now. The application raises it around the delivery of such events (in notify()), so code
// reached from a selection change can tell the user's doing from programmatic selections.
// Main thread only.
class UserInputMonitor
{
public:
    static UserInputMonitor &shared();

    bool isHandlingUserInput() const { return m_depth > 0; }

    // The application's event delivery reports each press or release it delivers; nested
    // deliveries count.
    void deliveryStarted() { ++m_depth; }
    void deliveryEnded() { --m_depth; }

    // Raised for its lifetime; scopes nest (an event delivered inside another).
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

private:
    int m_depth = 0;
};
