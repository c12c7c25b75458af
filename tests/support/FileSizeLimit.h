#pragma once

#include <functional>
#include <optional>

// Runs work in a child process that cannot make any file grow: its file size limit is 0 and
// SIGXFSZ is ignored, so every write to a regular file fails with EFBIG, as on a full disk, and
// no root is needed. Returns what work returned, or nothing when the child did not end by itself
// (a crash, a signal) or did not end in time.
std::optional<bool> runWithFileSizeLimitZero(const std::function<bool()> &work);
