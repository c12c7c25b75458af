#pragma once

#include "browser/ViewMode.h"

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
    // The folder with count empty files "file-000000.txt"…; false, said on standard error, when
    // one cannot be made.
    static bool makeEmptyFiles(const QString &folder, int count);
    // The view a run asks for by name: "icon" or "column", else the list view.
    struct ViewChoice
    {
        QString name;
        ViewMode mode;
    };
    static ViewChoice viewNamed(const QString &name);
    // The item view the pane shows (list, icon grid or a column); none before it has one.
    static QAbstractItemView *shownView(PaneContainerViewController &pane);
    static bool jobsAreOver();
    // CPU time of the calling thread so far, in milliseconds.
    static double threadCpuMs();
};
