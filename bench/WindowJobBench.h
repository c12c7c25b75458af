#pragma once

#include <QString>

class PaneContainerViewController;
class QAbstractItemView;

// What the benchmarks of big jobs in a shown window share: a home of the run's own, the view a
// pane shows, whether jobs still run, and the main thread's own CPU time.
class WindowJobBench
{
public:
    // HOME and the XDG folders inside home, and no sound device to wait on: the run touches
    // nothing of the user's.
    static void usePrivateHome(const QString &home);
    // The item view the pane shows (list, icon grid or a column); none before it has one.
    static QAbstractItemView *shownView(PaneContainerViewController &pane);
    static bool jobsAreOver();
    // CPU time of the calling thread so far, in milliseconds.
    static double threadCpuMs();
};
