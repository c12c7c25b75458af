#pragma once

#include <QString>
#include <optional>

// What a dragged pane tab carries: the drag id of the pane it comes from and the tab's id, as
// one string "<drag id>|<tab id>" under the pane-tab drag type.
struct PaneTabDragPayload
{
    QString sourcePaneID;
    QString tabID;

    static QString type() { return QStringLiteral("me.tarnwick.vellumarch.pane-tab"); }

    QString encoded() const { return sourcePaneID + QLatin1Char('|') + tabID; }
    // Split at the first "|" only; both sides must be non-empty (the tab id may hold "|").
    static std::optional<PaneTabDragPayload> decode(const QString &text);

    bool operator==(const PaneTabDragPayload &) const = default;
};
