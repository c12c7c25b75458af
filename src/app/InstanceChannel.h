#pragma once

#include "app/InstanceMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// Where the single-instance socket lives: a folder of our own, mode 0700, in
// $XDG_RUNTIME_DIR ("com.vellumarch.Vellumarch"), else "runtime" in our cache folder; never a
// fixed name in a shared folder. A folder that exists but is not a real folder owned by us with
// no access for others is refused (none, with the reason in error).
std::optional<QByteArray> instanceSocketFolder(QString *error = nullptr);
QByteArray instanceSocketPath(const QByteArray &folder);

// Holds an exclusive lock on the folder's lock file for its life, so two starts at the same
// moment cannot both decide to become the running instance.
class InstanceStartLock
{
public:
    explicit InstanceStartLock(const QByteArray &folder);
    ~InstanceStartLock();
    InstanceStartLock(const InstanceStartLock &) = delete;
    InstanceStartLock &operator=(const InstanceStartLock &) = delete;

private:
    int m_fd = -1;
};

// A later start's side: hands the request to the running instance and waits for its answer.
// Plain sockets, no event loop, so it runs before any application object exists.
enum class HandOverOutcome { noRunningInstance, shown, nothingUsable, failed };
HandOverOutcome handOverToRunningInstance(const QByteArray &socketPath, const InstanceRequest &request,
                                          int timeoutMs);

// The running instance's side: accepts hand-overs from the same user only, reads one bounded,
// strictly checked request per connection and answers whether anything usable was shown.
class InstanceServer : public QObject
{
    Q_OBJECT
public:
    // handler: shows the request; true when anything usable arrived.
    using Handler = std::function<bool(const InstanceRequest &)>;
    static constexpr int readTimeoutMs = 5000;

    explicit InstanceServer(Handler handler, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Listens at socketPath, replacing a socket nobody answers on any more.
    bool listen(const QByteArray &socketPath);
    // The number of connections refused for another user, a malformed request or a timeout.
    int refusedCount() const { return m_refused; }

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);

    Handler m_handler;
    QLocalServer *m_server;
    int m_refused = 0;
};
