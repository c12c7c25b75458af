#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUrl>
#include <functional>
#include <optional>
#include <sys/types.h>

// The volumes a drag touches, read once per drag: a dragged item's volume is that of the item
// itself (a link is not followed), a destination's that of the folder it leads to. A volume that
// cannot be read counts as another volume, so a plain drop then copies and never moves.
class DragVolumes
{
public:
    // The device of a path (followLinks: stat, else lstat); none when it cannot be read.
    using Probe = std::function<std::optional<dev_t>(const QByteArray &path, bool followLinks)>;
    static Probe systemProbe();

    explicit DragVolumes(Probe probe = systemProbe());

    // A new drag: everything read before is forgotten.
    void reset();
    // True when every item lies on the destination's volume (and there is at least one item).
    bool allOnVolumeOf(const QList<QUrl> &items, const QUrl &destination);

private:
    std::optional<dev_t> deviceOf(const QByteArray &path, bool followLinks);

    Probe m_probe;
    QHash<QByteArray, std::optional<dev_t>> m_items;
    QHash<QByteArray, std::optional<dev_t>> m_destinations;
};
