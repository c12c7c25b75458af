// vellumarch-bench smartrename [N]: N files (default 10000) in one folder opened in the smart
// rename sheet; times opening it to its first painted frame, and each keystroke typed into the
// Find field until the preview has been recomputed and painted again. Goals at 10,000 items:
// opening at most 300 ms, a keystroke at most 30 ms.
#include "BenchCommand.h"

#include "platform/FilePath.h"
#include "rename/SmartRenameFolderListing.h"
#include "rename/SmartRenamePreviewModel.h"
#include "rename/ui/SmartRenameViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void settleAndPaint(QWidget &widget)
{
    QCoreApplication::processEvents();
    widget.repaint();
}

int run(const QStringList &arguments)
{
    const int count = arguments.value(0, QStringLiteral("10000")).toInt();
    if (count <= 0) {
        std::fprintf(stderr, "smartrename: N must be positive\n");
        return 2;
    }
    QTemporaryDir folder;
    SmartRenameSourceItems items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("IMG_%1 holiday draft.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const QByteArray path = QFile::encodeName(folder.path() + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
        items.append({FilePath::toUrl(path), name, {}, false});
    }

    std::unique_ptr<SmartRenameViewController> sheet;
    QElapsedTimer timer;
    timer.start();
    sheet = std::make_unique<SmartRenameViewController>(items, [](const SmartRenamePreviewResults &) {});
    sheet->resize(1280, 720);
    sheet->show();
    settleAndPaint(*sheet);
    const double openMs = double(timer.nsecsElapsed()) / 1e6;

    // The folder's names arrive from a worker; typing is timed once they are in.
    while (!sheet->folderListing()->isComplete())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    QList<double> keystrokes;
    for (const QChar letter : QStringLiteral("draft")) {
        timer.restart();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(sheet->findField(), &press);
        settleAndPaint(*sheet);
        keystrokes.append(double(timer.nsecsElapsed()) / 1e6);
    }
    const qsizetype changed = sheet->previewModel()->outcome().changedCount;
    std::sort(keystrokes.begin(), keystrokes.end());
    std::printf("smartrename: %d items in one folder\n", count);
    std::printf("  open to first painted frame: %.2f ms (goal 300 ms)\n", openMs);
    std::printf("  keystroke to repainted preview: median %.2f ms, slowest %.2f ms (goal 30 ms)\n",
                keystrokes.at(keystrokes.size() / 2), keystrokes.last());
    std::printf("  names changed after typing \"draft\": %lld\n", qlonglong(changed));
    return changed == count ? 0 : 1;
}

const BenchCommand::Registration registration({QStringLiteral("smartrename"), QStringLiteral("smartrename [N]"),
                                               run, true});

} // namespace
