#include "panetabs/PaneTabDragPayload.h"

std::optional<PaneTabDragPayload> PaneTabDragPayload::decode(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar <= 0 || bar == text.size() - 1)
        return std::nullopt;
    return PaneTabDragPayload{text.left(bar), text.mid(bar + 1)};
}
