#pragma once

#include <QtGlobal>

// When the entries another program changed are read again. A moment after the first change, so
// that a writer appending in many small writes costs one read; but while a burst of thousands of
// changes goes on (a tool touching a whole folder), once it pauses: each read of a large batch
// goes over every shown row, and a burst read in several batches would pay that several times.
// A burst that never pauses is still read a second after it began.
class ChangeBurst
{
public:
    static constexpr int kGatherMs = 150;
    // No change for this long ends a burst.
    static constexpr int kPauseMs = 50;
    static constexpr int kLongestWaitMs = 1000;
    // Fewer changes than this are read a moment after the first, however they go on.
    static constexpr qsizetype kBurstChanges = 1000;

    // How much longer to wait before reading (0: read now), with changes gathered, the first of
    // them sinceFirstMs ago and the latest sinceLatestMs ago.
    static int waitBeforeReading(qsizetype changes, qint64 sinceFirstMs, qint64 sinceLatestMs);
};
