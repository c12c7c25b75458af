#pragma once

#include <QByteArray>
#include <QThreadPool>
#include <functional>
#include <optional>

// What the status bar and the drop-zone badge ask of the disk. These calls can hang on a dead
// network mount, so callers run them on the pool below, never on the main thread.
namespace StatusLookups {

// Workers of the window's status lookups, apart from the global pool so that hung lookups never
// starve other work.
QThreadPool &pool();

// The entries of a folder (not recursive); hidden ones (a leading dot, or named in the folder's
// ".hidden" file) only when includeHidden. 0 when the folder cannot be listed.
qint64 countEntries(const QByteArray &folderPath, bool includeHidden);

// The free bytes of the volume holding path: what a new file may use, else the file system's
// free size; none when neither is above 0 or the volume cannot be asked.
std::optional<qint64> availableCapacity(const QByteArray &path);
using CapacityLookup = std::function<std::optional<qint64>(const QByteArray &path)>;

// The items waiting in the drop-zone folder: its entries without its own bookkeeping files.
int dropZoneItemCount(const QByteArray &folderPath);

} // namespace StatusLookups
