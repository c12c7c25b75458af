#include "browser/ChangeBurst.h"

#include <gtest/gtest.h>

namespace {

struct BurstCase
{
    const char *what;
    qsizetype changes;
    qint64 sinceFirstMs;
    qint64 sinceLatestMs;
    int wait;
};

// Changes are read a moment after the first; a burst of thousands, once it pauses, or a second
// after it began.
TEST(ChangeBurstTest, ReadsAMomentAfterTheFirstChangeOrWhenABurstPauses)
{
    const BurstCase cases[] = {
        {"a single change, just come", 1, 0, 0, 150},
        {"a few changes, still coming", 3, 100, 0, 50},
        {"a few changes, a moment after the first", 3, 150, 0, 0},
        {"a log written without pause", 40, 400, 0, 0},
        {"a burst, a moment after the first", 5000, 150, 0, 50},
        {"a burst, going on", 5000, 300, 20, 30},
        {"a burst that paused", 5000, 300, 50, 0},
        {"a burst near the longest wait", 5000, 980, 0, 20},
        {"a burst that never pauses, a second on", 5000, 1000, 0, 0},
        {"as many as a burst, the first just come", 1000, 10, 0, 140},
        {"just fewer than a burst", 999, 300, 0, 0},
    };
    for (const BurstCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChangeBurst::waitBeforeReading(c.changes, c.sinceFirstMs, c.sinceLatestMs), c.wait);
    }
}

} // namespace
