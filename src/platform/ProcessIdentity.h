#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Who wrote something, told apart across machines, boots and processes. A process id means
// something only on the machine and boot (and process-id namespace) where it was handed out, and
// even there it is reused once its process ends; the start time tells a reused id from the old.
class ProcessIdentity
{
public:
    enum class State { Running, Ended, Unknown };

    // The machine: its machine id and host name. Empty when neither can be read, and then it
    // matches no other identity.
    QByteArray host;
    // The boot and the process-id namespace of the process.
    QByteArray boot;
    qint64 pid = 0;
    // Clock ticks from boot to the process's start.
    quint64 startTime = 0;

    // This process, read once.
    static const ProcessIdentity &current();
    // Another running process of this machine and boot; none when it cannot be examined.
    static std::optional<ProcessIdentity> ofRunningProcess(qint64 pid);

    bool isOnThisMachine() const;
    bool isOnThisBoot() const;
    // Whether this process, on this machine and boot, still runs. A zombie has ended; a process
    // that cannot be examined is Unknown.
    State stateOnThisBoot() const;

    bool operator==(const ProcessIdentity &) const = default;

private:
    static ProcessIdentity read();
    // The start time of process pid, read from its stat record; false when it cannot be read or
    // parsed, with *ended set when there is no such process or it is a zombie.
    static bool readStartTime(qint64 pid, quint64 *startTime, bool *ended);
};
