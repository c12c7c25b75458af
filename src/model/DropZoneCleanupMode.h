#pragma once

#include <optional>

// What happens to the drop zone's contents when the application quits.
enum class DropZoneCleanupMode { keep = 0, safePutBack = 1, trash = 2 };

inline int rawValue(DropZoneCleanupMode mode)
{
    return int(mode);
}

inline std::optional<DropZoneCleanupMode> dropZoneCleanupModeFromRawValue(long long value)
{
    if (value < 0 || value > 2)
        return std::nullopt;
    return DropZoneCleanupMode(value);
}
