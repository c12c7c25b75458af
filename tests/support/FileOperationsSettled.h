#pragma once

// Waits until the process's file operations have all reported back: no copy or move of the
// shared manager still looking for its names in the destination, nothing left on its queue, no
// operation the shared progress tracker still counts as running, and the completions they posted
// to the main queue have run. A drop or command registers its operation from the main queue, or
// from its worker, a moment after it starts, so this drains the queue before and after it waits.
// Returns whether everything settled in time.
bool waitForFileOperationsToSettle();

// Forgets the shared progress tracker's failure rows and finished results, which outlive a case
// when a whole test program runs as one process: a fixture calls it when its case starts and
// again when it ends, after its operations have settled.
void forgetFileOperationResults();
