#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <optional>

// What a later start of the program hands to the running one over the single-instance socket:
// the items to show (absolute file URLs or own-scheme URLs) and the desktop's activation token,
// so the running instance may raise its window.
//
// Wire form: a 4-byte big-endian payload length, then the payload: "VLMA", a version byte (1),
// the token and the URLs, each as a 4-byte big-endian length and its bytes, the URLs preceded
// by their count. Everything is bounded and checked strictly: anything else is refused whole.
struct InstanceRequest
{
    QByteArray activationToken;
    QList<QUrl> urls;

    bool operator==(const InstanceRequest &) const = default;

    static constexpr quint32 maximumPayload = 1 << 20;
    static constexpr quint32 maximumURLs = 1024;
    static constexpr quint32 maximumURLLength = 16 * 1024;
    static constexpr quint32 maximumTokenLength = 1024;

    // The whole frame, length prefix included.
    QByteArray encode() const;
    // The payload's length from a frame's first 4 bytes; none when it is out of bounds.
    static std::optional<quint32> payloadLength(const QByteArray &prefix);
    static std::optional<InstanceRequest> decodePayload(const QByteArray &payload);
};

// The running instance's one-byte answer.
enum class InstanceReply : char { shown = 'Y', nothingUsable = 'N', refused = 'E' };
