#include "browser/DirectoryWatcher.h"

#include "platform/FilePath.h"
#include "platform/Log.h"

DirectoryWatcher::DirectoryWatcher(const QUrl &url, std::function<void()> callback, ItemsChanged itemsChanged)
    : m_url(url), m_callback(std::move(callback)), m_itemsChanged(std::move(itemsChanged))
{
}

DirectoryWatcher::~DirectoryWatcher()
{
    stop();
}

void DirectoryWatcher::start()
{
    if (m_token != 0)
        return;
    const QByteArray path = FilePath::fromUrl(m_url);
    int descriptor = -1;
    int error = 0;
    // The handler holds its own copies of the callbacks, so an owner may destroy this watcher
    // from inside one.
    const auto handler = [callback = m_callback, itemsChanged = m_itemsChanged](
                             DirectoryEventSource::Events events, const QList<QByteArray> &changedNames) {
        if (events & ~DirectoryEventSource::Events(DirectoryEventSource::ItemChanged)) {
            callback();
            return; // the folder is listed again, changed entries with it
        }
        if (itemsChanged && !changedNames.isEmpty())
            itemsChanged(changedNames);
    };
    m_token = DirectoryEventSource::shared().watch(path, handler, &descriptor, &error);
    if (m_token == 0) {
        m_fileDescriptor = -1;
        Log::warning(QString(), QStringLiteral("Failed to open directory for watching: ") + FilePath::displayText(path));
        return;
    }
    m_fileDescriptor = descriptor;
}

void DirectoryWatcher::stop()
{
    if (m_token == 0)
        return;
    DirectoryEventSource::shared().unwatch(m_token);
    m_token = 0;
    m_fileDescriptor = -1;
}
