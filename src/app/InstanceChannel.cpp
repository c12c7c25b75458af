#include "app/InstanceChannel.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
bool isPrivateFolder(const QByteArray &path, QString *error)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        if (error)
            *error = QStringLiteral("cannot read the instance folder");
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        if (error)
            *error = QStringLiteral("the instance folder is not a private folder of this user");
        return false;
    }
    return true;
}

bool makePrivateFolder(const QByteArray &path, QString *error)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot create the instance folder");
        return false;
    }
    return isPrivateFolder(path, error);
}

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0 && (entry.revents & events);
}

// Not DescriptorWriter: a peer that stops reading must not hold the instance past the deadline,
// and a peer that went away must not end it with SIGPIPE.
bool writeAll(int fd, const QByteArray &data, int timeoutMs)
{
    qsizetype written = 0;
    while (written < data.size()) {
        if (!waitFor(fd, POLLOUT, timeoutMs))
            return false;
        const ssize_t n = ::send(fd, data.constData() + written, size_t(data.size() - written), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

uid_t peerUid(qintptr descriptor)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return uid_t(-1);
    return credentials.uid;
}
} // namespace

std::optional<QByteArray> instanceSocketFolder(QString *error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QByteArray folder;
    if (!runtime.isEmpty() && runtime.startsWith('/')) {
        folder = runtime + "/com.vellumarch.Vellumarch";
    } else {
        const QByteArray cache = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
        const QByteArray ours = cache + "/Vellumarch";
        if (!QDir().mkpath(QFile::decodeName(ours))) {
            if (error)
                *error = QStringLiteral("cannot create the cache folder");
            return std::nullopt;
        }
        folder = ours + "/runtime";
    }
    if (!makePrivateFolder(folder, error))
        return std::nullopt;
    return folder;
}

QByteArray instanceSocketPath(const QByteArray &folder)
{
    return folder + "/instance";
}

InstanceStartLock::InstanceStartLock(const QByteArray &folder)
{
    const QByteArray path = folder + "/lock";
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd >= 0) {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

InstanceStartLock::~InstanceStartLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HandOverOutcome handOverToRunningInstance(const QByteArray &socketPath, const InstanceRequest &request,
                                          int timeoutMs)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(socketPath.size()) >= sizeof(address.sun_path))
        return HandOverOutcome::failed;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return HandOverOutcome::failed;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        // Nobody listens there (no socket, or one left behind by a process that ended).
        return error == ENOENT || error == ECONNREFUSED ? HandOverOutcome::noRunningInstance : HandOverOutcome::failed;
    }
    HandOverOutcome outcome = HandOverOutcome::failed;
    if (writeAll(fd, request.encode(), timeoutMs) && waitFor(fd, POLLIN, timeoutMs)) {
        char reply = 0;
        if (::recv(fd, &reply, 1, 0) == 1) {
            if (reply == char(InstanceReply::shown))
                outcome = HandOverOutcome::shown;
            else if (reply == char(InstanceReply::nothingUsable))
                outcome = HandOverOutcome::nothingUsable;
        }
    }
    ::close(fd);
    return outcome;
}

InstanceServer::InstanceServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QByteArray &socketPath)
{
    const QString name = QFile::decodeName(socketPath);
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (peerUid(socket->socketDescriptor()) != ::getuid()) {
            ++m_refused;
            Log::write(QStringLiteral("InstanceServer"), QStringLiteral("refused a connection of another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void InstanceServer::serve(QLocalSocket *socket)
{
    auto *timer = new QTimer(socket);
    timer->setSingleShot(true);
    auto refuse = [this, socket] {
        ++m_refused;
        socket->write(QByteArray(1, char(InstanceReply::refused)));
        // Closes once the answer is written; the socket then goes with its disconnection.
        socket->disconnectFromServer();
    };
    connect(timer, &QTimer::timeout, socket, refuse);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, timer, refuse] {
        if (!timer->isActive())
            return; // already answered
        QByteArray buffer = socket->property("instanceBuffer").toByteArray();
        buffer.append(socket->readAll());
        if (buffer.size() < 4) {
            socket->setProperty("instanceBuffer", buffer);
            return;
        }
        const std::optional<quint32> length = InstanceRequest::payloadLength(buffer);
        if (!length || quint64(buffer.size()) > 4 + quint64(*length)) {
            timer->stop();
            refuse();
            return;
        }
        if (quint64(buffer.size()) < 4 + quint64(*length)) {
            socket->setProperty("instanceBuffer", buffer);
            return;
        }
        timer->stop();
        const std::optional<InstanceRequest> request = InstanceRequest::decodePayload(buffer.mid(4));
        if (!request) {
            refuse();
            return;
        }
        const bool shown = m_handler(*request);
        socket->write(QByteArray(1, char(shown ? InstanceReply::shown : InstanceReply::nothingUsable)));
        socket->disconnectFromServer();
    });
    timer->start(readTimeoutMs);
}
