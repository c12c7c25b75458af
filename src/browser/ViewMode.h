#pragma once

// How a pane presents its folder. Snapshots and window state store the raw value.
enum class ViewMode { list = 0, icon = 1, column = 2 };
