#include "support/ReflinkVolume.h"

// The smallest XFS that mkfs.xfs makes; the image is sparse, so it takes little room.
ReflinkVolume::ReflinkVolume()
    : LoopMountedVolume(320 * 1024 * 1024, QStringLiteral("mkfs.xfs"),
                        {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("reflink=1")},
                        QStringLiteral("a scratch XFS volume (a test that needs a disk that clones)"))
{
}
