#include "rename/SmartRenameFolderListing.h"

#include "browser/DirectoryWatcher.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"

#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <dirent.h>

SmartRenameFolderListing::SmartRenameFolderListing(const QList<QByteArray> &folders, QObject *parent)
    : SmartRenameFolderListing(
          folders, [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); }, parent)
{
}

SmartRenameFolderListing::SmartRenameFolderListing(const QList<QByteArray> &folders, WorkerRunner runner,
                                                   QObject *parent)
    : QObject(parent), m_runWorker(std::move(runner))
{
    for (const QByteArray &folder : folders) {
        if (!m_folders.contains(folder))
            m_folders.append(folder);
    }
}

SmartRenameFolderListing::~SmartRenameFolderListing() = default;

void SmartRenameFolderListing::start()
{
    for (const QByteArray &folder : std::as_const(m_folders)) {
        if (m_generations.contains(folder))
            continue;
        auto watcher = std::make_unique<DirectoryWatcher>(FilePath::toUrl(folder), [this, folder] { readFolder(folder); });
        watcher->start();
        m_watchers.push_back(std::move(watcher));
        readFolder(folder);
    }
}

bool SmartRenameFolderListing::isComplete() const
{
    return std::all_of(m_folders.begin(), m_folders.end(),
                       [this](const QByteArray &folder) { return m_entries.contains(folder); });
}

std::optional<QSet<QByteArray>> SmartRenameFolderListing::readNames(const QByteArray &folder)
{
    DIR *directory = ::opendir(folder.constData());
    if (!directory)
        return std::nullopt;
    QSet<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.insert(name);
    }
    const bool complete = errno == 0;
    ::closedir(directory);
    if (!complete)
        return std::nullopt;
    return names;
}

void SmartRenameFolderListing::readFolder(const QByteArray &folder)
{
    const quint64 generation = ++m_generations[folder];
    QPointer<SmartRenameFolderListing> self(this);
    // A folder may be large or on a slow volume: read away from the window's thread.
    m_runWorker([self, folder, generation] {
        const QSet<QByteArray> names = readNames(folder).value_or(QSet<QByteArray>());
        MainQueue::async(nullptr, [self, folder, generation, names] {
            if (self)
                self->applyNames(folder, generation, names);
        });
    });
}

void SmartRenameFolderListing::applyNames(const QByteArray &folder, quint64 generation, const QSet<QByteArray> &names)
{
    if (m_generations.value(folder) != generation)
        return;
    m_entries.insert(folder, names);
    emit entriesChanged();
}
