#pragma once

#include <QByteArray>
#include <optional>

// The size of the last resized window.
struct WindowSize
{
    double width = 0;
    double height = 0;

    bool operator==(const WindowSize &) const = default;

    // Compact JSON; nothing when a number is not finite.
    std::optional<QByteArray> encode() const;
    static std::optional<WindowSize> decode(const QByteArray &json);
};
