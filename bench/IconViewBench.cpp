// "iconview DIR [--png FILE]": the icon view over a folder, offscreen: the first painted frame
// after the items are published, scrolling page by page (median and worst frame), one size change
// from 48 to 128 and one marquee over a screenful.
#include "BenchCommand.h"

#include "browser/FileItem.h"
#include "platform/FilePath.h"
#include "views/IconGridView.h"
#include "views/IconViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtConcurrent>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Paints the grid's viewport now and answers how long that took with what preceded it.
double paintNow(IconViewController &view, const QElapsedTimer &timer)
{
    view.gridView()->viewport()->repaint();
    return elapsedMs(timer);
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, target->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

int runIconView(const QStringList &arguments)
{
    QStringList args = arguments;
    QString png;
    const qsizetype pngAt = args.indexOf(QStringLiteral("--png"));
    if (pngAt >= 0 && pngAt + 1 < args.size()) {
        png = args[pngAt + 1];
        args.remove(pngAt, 2);
    }
    if (args.size() != 1 || !QFileInfo(args[0]).isDir()) {
        std::fprintf(stderr, "usage: vellumarch-bench iconview DIR [--png FILE]\n");
        return 2;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "iconview needs the widget application\n");
        return 2;
    }
    const QUrl url = FilePath::toUrl(QFile::encodeName(args[0]));
    const FileItemList items = QtConcurrent::run([url] { return FileItem(url).children(false); }).result();
    BrowserViewModel model(url);
    // The model's own first listing finishes before anything is measured.
    while (model.isLoading() || model.items().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    IconViewController view;
    view.resize(1280, 800);
    view.applyIconDisplaySize(48);
    view.setViewModel(&model);
    view.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    model.setItems(items);
    const double publishMs = elapsedMs(timer);
    view.reloadItems();
    const double reloadMs = elapsedMs(timer) - publishMs;
    const double firstFrameMs = paintNow(view, timer) - publishMs;

    QScrollBar *bar = view.gridView()->verticalScrollBar();
    std::vector<double> frames;
    const int pages = std::min(200, bar->maximum() / std::max(1, bar->pageStep()));
    for (int page = 1; page <= pages; ++page) {
        timer.restart();
        bar->setValue(page * bar->pageStep());
        frames.push_back(paintNow(view, timer));
        QCoreApplication::processEvents();
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    const double worst = frames.empty() ? 0 : frames.back();

    bar->setValue(0);
    QCoreApplication::processEvents();
    timer.restart();
    view.applyIconDisplaySize(128);
    const double resizeMs = paintNow(view, timer);
    QCoreApplication::processEvents();

    // A marquee from the top-left margin across the whole screen, painted at every step.
    QWidget *viewport = view.gridView()->viewport();
    const QPoint start(4, 4);
    const QPoint end(viewport->width() - 4, viewport->height() - 4);
    timer.restart();
    sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step) {
        sendMouse(viewport, QEvent::MouseMove, start + (end - start) * step / 10, Qt::LeftButton);
        view.repaint();
    }
    sendMouse(viewport, QEvent::MouseButtonRelease, end, Qt::NoButton);
    const double marqueeMs = elapsedMs(timer);
    const qsizetype marqueeSelected = view.gridView()->selectedRows().size();
    if (!png.isEmpty()) {
        view.applyIconDisplaySize(48);
        QCoreApplication::processEvents();
        view.grab().save(png);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("entries:                    %lld\n", qlonglong(items.size()));
    std::printf("first painted frame:        %.1f ms after the items were published (grid reload %.1f ms, then "
                "painting; the pane model's publishing itself took %.1f ms)\n",
                firstFrameMs, reloadMs, publishMs);
    std::printf("scroll frames:              median %.2f ms, worst %.2f ms (%d pages)\n", median, worst, pages);
    std::printf("size change 48 to 128:      %.1f ms (relayout, reload and paint)\n", resizeMs);
    std::printf("marquee over a screenful:   %.1f ms (10 steps, %lld items selected)\n", marqueeMs,
                qlonglong(marqueeSelected));
    std::printf("peak memory:                %.1f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}

const BenchCommand::Registration registration({QStringLiteral("iconview"), QStringLiteral("iconview DIR [--png FILE]"),
                                               runIconView, true});

} // namespace
