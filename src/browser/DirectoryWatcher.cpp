#include "browser/DirectoryWatcher.h"

#include "platform/FilePath.h"
#include "platform/Log.h"

DirectoryWatcher::DirectoryWatcher(const QUrl &url, std::function<void()> callback)
    : m_url(url), m_callback(std::move(callback))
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
    // The handler holds its own copy of the callback, so an owner may destroy this watcher
    // from inside the callback.
    m_token = DirectoryEventSource::shared().watch(
        path, [callback = m_callback](DirectoryEventSource::Events) { callback(); }, &descriptor, &error);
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
