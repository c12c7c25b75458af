#include "platform/ReleasedMemory.h"

#include "platform/Log.h"

#include <QThreadPool>
#include <atomic>
#include <malloc.h>

namespace {

// The returns asked for since the worker's last pass began; above 0 while a worker runs.
std::atomic<int> returnsAsked = 0;

} // namespace

void ReleasedMemory::setUpAllocator()
{
    // A refused setting costs only memory kept longer.
    if (::mallopt(M_ARENA_MAX, 1) != 1)
        Log::plain(QStringLiteral("The allocator refused to keep one arena; freed memory may stay with the process"));
}

void ReleasedMemory::returnToSystem()
{
    if (returnsAsked.fetch_add(1) > 0)
        return; // the running worker passes once more
    QThreadPool::globalInstance()->start([] {
        int asked = returnsAsked.load();
        do {
            ::malloc_trim(0);
            // Ends only when nobody asked during the pass; else asked is the new count.
        } while (!returnsAsked.compare_exchange_strong(asked, 0));
    });
}

bool ReleasedMemory::isReturning()
{
    return returnsAsked.load() > 0;
}
