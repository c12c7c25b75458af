// vellumarch-bench item-menu [N]: a folder of N files (default 5000) of mixed types, a third of
// them tagged; a pane over it with every file selected; times building the item menu for the
// selection as a right click does (selection, tags read once, Open With, the whole menu), five
// times. Goal at 5,000 files: at most 150 ms.
#include "BenchCommand.h"

#include "browser/BrowserViewModel.h"
#include "pane/PaneContainerViewController.h"
#include "tags/TagManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QStringList extensions{"txt", "jpg", "png", "pdf", "md", "html", "mp3", "zip", "json", "csv"};

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

int run(const QStringList &arguments)
{
    const int count = arguments.value(0, QStringLiteral("5000")).toInt();
    if (count <= 0) {
        std::fprintf(stderr, "item-menu: N must be positive\n");
        return 2;
    }
    QTemporaryDir folder;
    TagManager &tags = TagManager::shared();
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("file-%1.%2").arg(i).arg(extensions.at(i % extensions.size())));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "item-menu: cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        if (i % 3 == 0)
            tags.setTags({i % 2 ? QStringLiteral("Red") : QStringLiteral("Blue"), QStringLiteral("Project")},
                         QUrl::fromLocalFile(path));
    }

    PaneContainerViewController pane(QUrl::fromLocalFile(folder.path()));
    pane.resize(900, 700);
    pane.show();
    if (!waitFor([&] { return pane.viewModel()->items().size() == count && !pane.viewModel()->isLoading(); }, 60000)) {
        std::fprintf(stderr, "item-menu: the folder was not listed\n");
        return 1;
    }
    const FileItemList items = pane.viewModel()->items();
    std::printf("item-menu: %d files of %lld types, %d tagged\n", count, qlonglong(extensions.size()), (count + 2) / 3);
    QList<double> times;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QMenu> menu = pane.makeItemContextMenu(items, QRect(10, 10, 200, 20));
        times.append(double(timer.nsecsElapsed()) / 1e6);
        if (!menu || menu->actions().isEmpty()) {
            std::fprintf(stderr, "item-menu: no menu\n");
            return 1;
        }
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("  item menu for %d selected files: median %.1f ms, best %.1f ms, worst %.1f ms (goal 150 ms)\n", count,
                times.at(times.size() / 2), times.constFirst(), times.constLast());
    return 0;
}

BenchCommand::Registration registration{
    {QStringLiteral("item-menu"), QStringLiteral("item-menu [N]"), &run, true}};

} // namespace
