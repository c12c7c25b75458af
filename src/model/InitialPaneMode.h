#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a pane shows when a window opens; stored as its integer.
enum class InitialPaneMode { list = 0, icon = 1, column = 2, dropZone = 3 };

inline int rawValue(InitialPaneMode mode)
{
    return int(mode);
}

std::optional<InitialPaneMode> initialPaneModeFromRawValue(long long value);
QList<InitialPaneMode> allInitialPaneModes();
QString title(InitialPaneMode mode);
