#include "fileops/DragVolumes.h"

#include "platform/FilePath.h"

#include <sys/stat.h>

DragVolumes::Probe DragVolumes::systemProbe()
{
    return [](const QByteArray &path, bool followLinks) -> std::optional<dev_t> {
        struct stat info;
        const int result = followLinks ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info);
        if (result != 0)
            return std::nullopt;
        return info.st_dev;
    };
}

DragVolumes::DragVolumes(Probe probe) : m_probe(std::move(probe)) {}

void DragVolumes::reset()
{
    m_items.clear();
    m_destinations.clear();
}

std::optional<dev_t> DragVolumes::deviceOf(const QByteArray &path, bool followLinks)
{
    QHash<QByteArray, std::optional<dev_t>> &cache = followLinks ? m_destinations : m_items;
    const auto found = cache.constFind(path);
    if (found != cache.constEnd())
        return *found;
    const std::optional<dev_t> device = m_probe(path, followLinks);
    cache.insert(path, device);
    return device;
}

bool DragVolumes::allOnVolumeOf(const QList<QUrl> &items, const QUrl &destination)
{
    if (items.isEmpty())
        return false;
    const std::optional<dev_t> target = deviceOf(FilePath::fromUrl(destination), true);
    if (!target)
        return false;
    for (const QUrl &item : items) {
        const std::optional<dev_t> device = deviceOf(FilePath::fromUrl(item), false);
        if (!device || *device != *target)
            return false;
    }
    return true;
}
