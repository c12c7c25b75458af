#include "model/InitialPaneMode.h"

#include "platform/L10n.h"

std::optional<InitialPaneMode> initialPaneModeFromRawValue(long long value)
{
    if (value < 0 || value > 3)
        return std::nullopt;
    return InitialPaneMode(value);
}

QList<InitialPaneMode> allInitialPaneModes()
{
    return {InitialPaneMode::list, InitialPaneMode::icon, InitialPaneMode::column, InitialPaneMode::dropZone};
}

QString title(InitialPaneMode mode)
{
    switch (mode) {
    case InitialPaneMode::list:
        return L10n::text(QStringLiteral("paneMode.list"));
    case InitialPaneMode::icon:
        return L10n::text(QStringLiteral("paneMode.icon"));
    case InitialPaneMode::column:
        return L10n::text(QStringLiteral("paneMode.column"));
    case InitialPaneMode::dropZone:
        return L10n::text(QStringLiteral("paneMode.dropZone"));
    }
    return {};
}
