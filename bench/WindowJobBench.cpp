#include "WindowJobBench.h"

#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"
#include "platform/SystemSound.h"
#include "progress/FileOperationProgressTracker.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <ctime>

void WindowJobBench::usePrivateHome(const QString &home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    SystemSound::setPlayer([](const QString &) {}); // headless: no sound device to wait on
}

bool WindowJobBench::makeEmptyFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/file-%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}

WindowJobBench::ViewChoice WindowJobBench::viewNamed(const QString &name)
{
    if (name == QLatin1String("icon"))
        return {name, ViewMode::icon};
    if (name == QLatin1String("column"))
        return {name, ViewMode::column};
    return {QStringLiteral("list"), ViewMode::list};
}

QAbstractItemView *WindowJobBench::shownView(PaneContainerViewController &pane)
{
    if (!pane.fileView())
        return nullptr;
    for (QAbstractItemView *view : pane.fileView()->widget()->findChildren<QAbstractItemView *>())
        if (view->isVisible())
            return view;
    return nullptr;
}

bool WindowJobBench::jobsAreOver()
{
    return FileOperationProgressTracker::shared().activeOperations().value().isEmpty();
}

double WindowJobBench::threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
