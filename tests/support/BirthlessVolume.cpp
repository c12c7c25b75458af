#include "support/BirthlessVolume.h"

// Room for a few small trees; the image is sparse. No journal: nothing here needs one, and the
// volume is made faster.
BirthlessVolume::BirthlessVolume()
    : LoopMountedVolume(8 * 1024 * 1024, QStringLiteral("mke2fs"),
                        {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-t"), QStringLiteral("ext4"),
                         QStringLiteral("-I"), QStringLiteral("128"), QStringLiteral("-O"), QStringLiteral("^has_journal")},
                        QStringLiteral("a scratch ext4 volume without birth times"))
{
}
