#pragma once

class QThreadPool;

// The thread pool for work that reads file contents for display (previews, the preview column's
// details). Such a read can hang on a stuck network file system; so that Quit never waits on it
// for good, this pool is made once and deliberately never destroyed (the global pool and every
// pool owned by an object are waited for without end when they go): the end of the application
// gives its readers a short while, then goes on. Those readers also keep the global pool free
// for listings and tag reads.
class ContentReaders
{
public:
    static QThreadPool &pool();
};
