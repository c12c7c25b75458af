#include "app/DisplayCheck.h"

#include <QRegularExpression>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
bool connectUnix(const QByteArray &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const bool abstract = path.startsWith('@');
    const QByteArray name = abstract ? path.mid(1) : path;
    if (size_t(name.size()) + 1 >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return connected;
}

bool waylandAnswers(const DisplayEnvironment &environment, const QByteArray &display)
{
    if (display.startsWith('/'))
        return environment.socketAnswers(display);
    const QByteArray runtime = environment.variable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && environment.socketAnswers(runtime + '/' + display);
}

bool x11Answers(const DisplayEnvironment &environment, const QByteArray &display)
{
    // Local displays (":N", "unix:N") are checked at their socket; a display on another host is
    // taken on trust rather than waiting on the network here.
    static const QRegularExpression local(QStringLiteral("^(?:unix)?:(\\d+)(?:\\.\\d+)?$"));
    const QRegularExpressionMatch match = local.match(QString::fromLatin1(display));
    if (!match.hasMatch())
        return true;
    const QByteArray socket = "/tmp/.X11-unix/X" + match.captured(1).toLatin1();
    return environment.socketAnswers(socket) || environment.socketAnswers('@' + socket);
}
} // namespace

DisplayEnvironment DisplayEnvironment::system()
{
    return {[](const char *name) { return qgetenv(name); }, connectUnix};
}

std::optional<QString> missingDisplayMessage(const DisplayEnvironment &environment)
{
    if (!environment.variable("QT_QPA_PLATFORM").isEmpty())
        return std::nullopt;
    const QByteArray wayland = environment.variable("WAYLAND_DISPLAY");
    const QByteArray x11 = environment.variable("DISPLAY");
    if (!wayland.isEmpty() && waylandAnswers(environment, wayland))
        return std::nullopt;
    if (!x11.isEmpty() && x11Answers(environment, x11))
        return std::nullopt;
    const QString what = wayland.isEmpty() && x11.isEmpty()
                             ? QStringLiteral("no display (neither WAYLAND_DISPLAY nor DISPLAY is set)")
                             : QStringLiteral("the display does not answer (WAYLAND_DISPLAY=%1, DISPLAY=%2)")
                                   .arg(QString::fromLocal8Bit(wayland), QString::fromLocal8Bit(x11));
    return QStringLiteral("vellumarch: %1; start it in a desktop session, or headless with xvfb-run vellumarch")
        .arg(what);
}
