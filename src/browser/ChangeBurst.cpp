#include "browser/ChangeBurst.h"

#include <algorithm>

int ChangeBurst::waitBeforeReading(qsizetype changes, qint64 sinceFirstMs, qint64 sinceLatestMs)
{
    if (sinceFirstMs < kGatherMs)
        return int(kGatherMs - sinceFirstMs);
    if (changes < kBurstChanges || sinceLatestMs >= kPauseMs || sinceFirstMs >= kLongestWaitMs)
        return 0;
    return int(std::min<qint64>(kPauseMs - sinceLatestMs, kLongestWaitMs - sinceFirstMs));
}
