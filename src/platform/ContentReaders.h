#pragma once

class QThreadPool;

// The thread pool for work that reads file contents for display (previews, the preview column's
// details). Such a read can hang on a stuck network file system; so that Quit never waits on it,
// this pool is made once and deliberately never destroyed (the global pool and every pool owned
// by an object are waited for when they go), and those readers keep the global pool free for
// listings and tag reads.
class ContentReaders
{
public:
    static QThreadPool &pool();
};
