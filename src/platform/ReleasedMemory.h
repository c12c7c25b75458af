#pragma once

// Gives the memory the allocator keeps after a large structure was freed (a listing of
// 100,000 items) back to the system. The allocator keeps freed memory for reuse; after a large
// listing was dropped that memory would stay with the process for good.
class ReleasedMemory
{
public:
    // Listings at least this long are large.
    static constexpr long long kLargeListing = 10000;

    // Sets the allocator up at start, before any large block exists: blocks of 128 KiB and more
    // get pages of their own, given back when they are freed, and a thread's arena gives back the
    // free space at its end beyond 128 KiB. Left to itself, glibc raises both limits to the size
    // of the largest block freed so far (up to 32 MiB), so after one large listing the next
    // listing's arrays and a view's row layout are carved from the arenas, and their space stays
    // with the process after they are freed.
    static void setUpAllocator();

    // Returns the freed memory of every allocator arena on a worker. A call while a return is
    // under way has the worker return once more when it is done: what was freed after its pass
    // began may lie in an arena the pass had already left.
    static void returnToSystem();
    // Whether a return asked for has not finished yet.
    static bool isReturning();
};
