#include "platform/ProcessIdentity.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A small file of the system's, read whole (the identity files are a line each).
QByteArray identityLineOf(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(256).split('\n').first().trimmed();
}

QByteArray namespaceLinkOf(const char *path)
{
    char target[128];
    const ssize_t length = ::readlink(path, target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return {};
    return QByteArray(target, length);
}

QByteArray currentHostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

} // namespace

const ProcessIdentity &ProcessIdentity::current()
{
    static const ProcessIdentity identity = read();
    return identity;
}

ProcessIdentity ProcessIdentity::read()
{
    ProcessIdentity identity;
    QByteArray machine = identityLineOf("/etc/machine-id");
    if (machine.isEmpty())
        machine = identityLineOf("/var/lib/dbus/machine-id");
    const QByteArray name = currentHostName();
    // Cloned machines can share a machine id; their host names usually tell them apart.
    if (!machine.isEmpty() || !name.isEmpty())
        identity.host = machine + '/' + name;
    const QByteArray boot = identityLineOf("/proc/sys/kernel/random/boot_id");
    const QByteArray pidNamespace = namespaceLinkOf("/proc/self/ns/pid");
    if (!boot.isEmpty() && !pidNamespace.isEmpty())
        identity.boot = boot + '/' + pidNamespace;
    identity.pid = ::getpid();
    bool ended = false;
    if (!readStartTime(identity.pid, &identity.startTime, &ended))
        identity.boot.clear(); // without its start time this process can never be told apart
    return identity;
}

std::optional<ProcessIdentity> ProcessIdentity::ofRunningProcess(qint64 pid)
{
    ProcessIdentity identity = current();
    identity.pid = pid;
    bool ended = false;
    if (identity.boot.isEmpty() || !readStartTime(pid, &identity.startTime, &ended))
        return std::nullopt;
    return identity;
}

bool ProcessIdentity::isOnThisMachine() const
{
    return !host.isEmpty() && host == current().host;
}

bool ProcessIdentity::isOnThisBoot() const
{
    return isOnThisMachine() && !boot.isEmpty() && boot == current().boot;
}

ProcessIdentity::State ProcessIdentity::stateOnThisBoot() const
{
    if (!isOnThisBoot() || pid <= 0)
        return State::Unknown;
    if (pid == current().pid)
        return startTime == current().startTime ? State::Running : State::Ended;
    quint64 running = 0;
    bool ended = false;
    if (!readStartTime(pid, &running, &ended))
        return ended ? State::Ended : State::Unknown;
    return running == startTime ? State::Running : State::Ended; // another start: the id was reused
}

bool ProcessIdentity::readStartTime(qint64 pid, quint64 *startTime, bool *ended)
{
    *ended = false;
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *ended = errno == ENOENT || errno == ESRCH;
        return false;
    }
    char buffer[1024];
    const ssize_t length = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (length <= 0) {
        *ended = length < 0 && errno == ESRCH;
        return false;
    }
    // "pid (command) state ppid ...": the command may hold anything, so the fields start after
    // the last ")"; the start time is the 22nd field, the 20th after the command.
    const QByteArray text(buffer, length);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20)
        return false;
    if (fields[0] == "Z" || fields[0] == "X") {
        *ended = true;
        return false;
    }
    bool ok = false;
    *startTime = fields[19].toULongLong(&ok);
    return ok;
}
