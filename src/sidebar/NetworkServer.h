#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// One file server found on the local network and resolved to a host name and port.
struct NetworkServer
{
    QString name;        // the advertised name
    QString hostName;    // as resolution reported it
    QString serviceType; // "_smb._tcp", ...
    int port = 0;

    bool operator==(const NetworkServer &) const = default;

    // smb, afp or nfs by the service type (smb when it names none) and the host; none when the
    // host is no DNS name. The port is not part of it.
    std::optional<QUrl> url() const;
    // Letters, digits and inner hyphens in labels of 1 to 63 characters, at most 253 in all, an
    // optional final dot.
    static bool isDnsName(const QString &host);
};
