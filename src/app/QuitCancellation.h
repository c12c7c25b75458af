#pragma once

class FileOperationProgressTracker;
class QThreadPool;

// What a quit does with the file operations still running: each is cancelled as its Cancel
// button cancels it (Compress and Extract stop their tools the same way), and the quit waits for
// their clean-up, since a cancelled copy removes what it created and the process must not end
// halfway through that. An operation that shows up while the quit waits (queued a moment before
// the quit) is cancelled too. The wait is bounded so that a session's logout is not held: an
// operation still running then ends with the process.
class QuitCancellation
{
public:
    // Long enough for a cancelled copy of tens of thousands of files to clear up.
    static constexpr int defaultBoundMs = 5000;

    // Cancels every operation of tracker and runs the main queue until none runs and no worker of
    // queue (where the file operations run) is busy, or boundMs pass. True when all ended in time.
    static bool cancelAndWait(FileOperationProgressTracker &tracker, QThreadPool &queue,
                              int boundMs = defaultBoundMs);
};
