#pragma once

#include <QString>
#include <vector>

// Measures the benchmarks share: the reference `ls -l` run, the process's resident memory and a
// median of repeated runs.
class BenchMeasures
{
public:
    // Wall time of `ls -l folder`, its output discarded, in milliseconds.
    static double lsLongMs(const QString &folder);
    // The process's resident memory now, in KiB (0 when it cannot be read).
    static long residentKb();
    // The part of it that is the process's own (anonymous) memory, in KiB (0 when it cannot be
    // read): without the pages of the program's and its libraries' files, which stay mapped once
    // a library was first used and which the system can drop and read again.
    static long privateResidentKb();
    // CPU time (user plus system) used so far, in milliseconds: who is RUSAGE_SELF (every thread
    // of this process) or RUSAGE_CHILDREN (its child processes that have ended, such as ls -l).
    // It holds up better than wall time on a loaded machine.
    static double cpuMs(int who);
    // The middle value (the upper one of an even count); 0 for none.
    static double median(std::vector<double> values);
};
