#pragma once

// Where a search looks: the pane's current folder or the whole computer. Raw values are stored.
enum class SearchScope { currentFolder = 0, thisMac = 1 };
