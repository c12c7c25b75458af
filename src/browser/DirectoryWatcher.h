#pragma once

#include "platform/DirectoryEventSource.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <functional>

// Tells its owner that the entries of one folder may have changed: an entry was added, removed
// or renamed, or the folder itself was deleted, renamed or became unreachable. It never says
// what happened and neither debounces nor filters; events that arrive together give one
// callback. An owner that also gives itemsChanged hears which entries another writer changed in
// place (data written, or attributes changed), by name, so that it can show their new size and
// dates without listing the folder again. Callbacks run on the main thread. Creation, start and
// stop happen on the main thread; the owner keeps the watcher and stops it (or destroys it, which
// stops it).
class DirectoryWatcher
{
public:
    // names: in the order they changed, a name perhaps more than once.
    using ItemsChanged = std::function<void(const QList<QByteArray> &names)>;

    DirectoryWatcher(const QUrl &url, std::function<void()> callback, ItemsChanged itemsChanged = {});
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher &) = delete;
    DirectoryWatcher &operator=(const DirectoryWatcher &) = delete;

    // Begins watching; does nothing while already watching. A folder that cannot be watched
    // gives one diagnostic line and no callbacks (start may be tried again).
    void start();
    // Ends watching: no callback is made after it returns.
    void stop();

    const QUrl &url() const { return m_url; }
    // The kernel watch in use; -1 before start and after stop, negative after a failed start.
    int fileDescriptor() const { return m_fileDescriptor; }
    bool isWatching() const { return m_token != 0; }

private:
    const QUrl m_url;
    const std::function<void()> m_callback;
    const ItemsChanged m_itemsChanged;
    int m_fileDescriptor = -1;
    DirectoryEventSource::Token m_token = 0;
};
