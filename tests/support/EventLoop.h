#pragma once

#include <functional>

// Spins the event loop until condition holds or timeoutMs passes; returns whether it held.
// Use this (or QSignalSpy::wait) instead of sleeping.
// The default deadline is generous: sanitizer builds on a loaded two-core machine are slow, and a
// condition that holds returns at once anyway.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000);

// Runs the events that are already queued (including queued calls posted by them, a few rounds).
void drainEvents();
