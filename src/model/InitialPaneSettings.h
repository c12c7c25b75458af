#pragma once

#include "model/BottomPaneInitialConfig.h"
#include "model/PaneInitialConfig.h"

#include <QByteArray>
#include <optional>

// The folder and view each pane of a new window starts with.
struct InitialPaneSettings
{
    PaneInitialConfig left;
    PaneInitialConfig right;
    BottomPaneInitialConfig bottom;

    bool operator==(const InitialPaneSettings &) const = default;

    // Desktop in list view on the left, Downloads in column view on the right, and a hidden
    // bottom pane on Documents in column view; the paths follow the current home folder.
    static InitialPaneSettings makeDefault();

    QByteArray encode() const;
    // Nothing unless all three panes are readable.
    static std::optional<InitialPaneSettings> decode(const QByteArray &json);
};
