#pragma once

// The process's user defaults outlive a case when a whole test program runs as one process: a
// value one case stores would be read by every later case. While one of these exists its case
// starts from, and leaves, the built-in values: made as a fixture's first member (or base), it
// removes every stored value before the rest of the fixture reads any, and again after the rest
// has gone. Each removal is announced as the store announces any.
class FreshStoredDefaults
{
public:
    FreshStoredDefaults() { forget(); }
    ~FreshStoredDefaults() { forget(); }
    FreshStoredDefaults(const FreshStoredDefaults &) = delete;
    FreshStoredDefaults &operator=(const FreshStoredDefaults &) = delete;

    // Removes every stored value: what the store's file holds once pending changes are written.
    static void forget();
};
