#pragma once

// Gives the memory the allocator keeps after a large structure was freed (a listing of
// 100,000 items) back to the system. The allocator keeps freed memory for reuse; after a large
// listing was dropped that memory would stay with the process for good.
class ReleasedMemory
{
public:
    // Listings at least this long are large.
    static constexpr long long kLargeListing = 10000;

    // Returns the freed memory of every allocator arena on a worker; a call while one is still
    // under way adds nothing.
    static void returnToSystem();
};
