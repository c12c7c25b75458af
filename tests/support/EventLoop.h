#pragma once

#include <functional>

// Spins the event loop until condition holds or timeoutMs passes; returns whether it held.
// Use this (or QSignalSpy::wait) instead of sleeping.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Runs the events that are already queued (including queued calls posted by them, a few rounds).
void drainEvents();
