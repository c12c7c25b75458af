#pragma once

// Gives the memory the allocator keeps after a large structure was freed (a listing of
// 100,000 items) back to the system. The allocator keeps freed memory for reuse; after a large
// listing was dropped that memory would stay with the process for good.
class ReleasedMemory
{
public:
    // Listings at least this long are large.
    static constexpr long long kLargeListing = 10000;

    // Sets the allocator up at start, before any thread but the main one runs: every thread
    // allocates from one arena. Left to itself, glibc gives a thread that meets a busy arena one
    // of its own (up to eight per core), and memory freed in a worker's arena stays with the
    // process: malloc_trim cannot shrink the end of a thread's arena, which keeps up to twice
    // the largest block freed so far (a listing's arrays: megabytes per worker, growing with
    // every folder shown). The one arena gives back all it has free when returnToSystem() asks;
    // each thread's small cache of freed blocks still spares most allocations the arena's lock.
    static void setUpAllocator();

    // Returns the allocator's freed memory on a worker. A call while a return is under way has
    // the worker return once more when it is done: what was freed after its pass began may lie
    // where the pass had already been.
    static void returnToSystem();
    // Whether a return asked for has not finished yet.
    static bool isReturning();
};
