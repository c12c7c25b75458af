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
    // The middle value (the upper one of an even count); 0 for none.
    static double median(std::vector<double> values);
};
