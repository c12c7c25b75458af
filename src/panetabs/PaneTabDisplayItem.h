#pragma once

#include <QString>
#include <optional>

// One pill of a pane header's tab strip.
struct PaneTabDisplayItem
{
    QString id;
    QString title;
    std::optional<QString> toolTip;

    bool operator==(const PaneTabDisplayItem &) const = default;
};
