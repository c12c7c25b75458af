#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// The last window layout: written by the main window when it closes, read when a window opens.
struct WindowState
{
    QMap<QString, double> windowFrame; // screen points under "x", "y", "width", "height"
    double sidebarWidth = 0;
    double leftPaneWidth = 0;
    double rightPaneWidth = 0;
    qint64 viewMode = 0; // list 0, icon 1, column 2
    bool isThreePaneMode = false;
    double bottomPaneHeight = 0;
    double topPanesHeight = 0;

    bool operator==(const WindowState &) const = default;

    // Used when nothing usable is stored.
    static WindowState builtIn();

    // Compact JSON; nothing when a number is not finite.
    std::optional<QByteArray> encode() const;
    // Nothing unless every field is present with its JSON type.
    static std::optional<WindowState> decode(const QByteArray &json);
};
