#include "platform/ReleasedMemory.h"

#include "platform/Log.h"

#include <QThreadPool>
#include <atomic>
#include <malloc.h>

namespace {

constexpr int kLargeBlockBytes = 128 * 1024;

// The returns asked for since the worker's last pass began; above 0 while a worker runs.
std::atomic<int> returnsAsked = 0;

} // namespace

void ReleasedMemory::setUpAllocator()
{
    // Either setting alone stops the raising; both are set so neither rests on a default. A
    // refused setting costs only memory kept longer.
    if (::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) != 1 || ::mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes) != 1)
        Log::plain(QStringLiteral("The allocator refused its limits for returning freed memory"));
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
