#include "IconViewFixture.h"

#include "fileops/FileOperationManager.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"

#include "support/FileOperationsSettled.h"

#include <QApplication>
#include <QVBoxLayout>

// The icon size and the Enter key's behaviour are shared defaults, and the file operations' undo
// history is shared too: left by one case, they would shape the grid, the keys and the Undo item of
// every later case. Cases start from and leave the built-in values and an empty history.
static void resetSharedDefaults()
{
    for (const char *key : {"globalIconDisplaySize", "enterKeyBehavior"})
        UserDefaults::shared().remove(QString::fromLatin1(key));
    FileOperationManager::shared().undoManager().removeAllActions();
}

void IconViewFixture::SetUp()
{
    resetSharedDefaults();
    tree.folder(QStringLiteral("dir"));
    pane.menuTitles = {QStringLiteral("Open")};
}

void IconViewFixture::TearDown()
{
    // A case may end once its drop has started a copy; the copy reports back to this case's pane
    // here, not into a later case's progress tracker and waits.
    waitForFileOperationsToSettle();
    window.reset();
    model.reset();
    drainEvents();
    resetSharedDefaults();
}

void IconViewFixture::makeFolder(int plainFiles, const QStringList &extraFiles, const QStringList &folders)
{
    for (int i = 0; i < plainFiles; ++i)
        tree.file(QStringLiteral("dir/f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x");
    for (const QString &name : extraFiles)
        tree.file(QStringLiteral("dir/") + name, "x");
    for (const QString &name : folders)
        tree.folder(QStringLiteral("dir/") + name);
    load();
}

void IconViewFixture::load()
{
    model = std::make_unique<BrowserViewModel>(QUrl::fromLocalFile(tree.path(QStringLiteral("dir"))));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && !model->items().isEmpty(); }));
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    IconViewController::Services services;
    services.scheduler = &time;
    services.cellSources.thumbnails = &thumbnails;
    services.makePreviewOverlay = [this](QWidget *parent) {
        auto *widget = new QWidget(parent);
        return IconViewController::PreviewOverlay{
            widget, [this](const QUrl &url) { overlay.shown.append(url); }, [this] { ++overlay.clears; }};
    };
    controller = new IconViewController(services, window.get());
    layout->addWidget(controller);
    controller->setViewModel(model.get());
    controller->setDelegate(&pane, &pane);
    window->resize(600, 500);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    controller->reloadItems();
    drainEvents();
}

QStringList IconViewFixture::names() const
{
    QStringList result;
    for (const FileItemPtr &item : controller->itemModel()->items())
        result.append(item->name());
    return result;
}

int IconViewFixture::rowOf(const QString &name) const
{
    return int(names().indexOf(name));
}

QPoint IconViewFixture::centerOf(int row) const
{
    IconGridView *grid = controller->gridView();
    return grid->visualRect(grid->model()->index(row, 0)).center();
}

QStringList IconViewFixture::namesOf(const FileItemList &items) const
{
    QStringList result;
    for (const FileItemPtr &item : items)
        result.append(item->name());
    return result;
}

void IconViewFixture::press(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(controller->gridView()->viewport(), Qt::LeftButton, modifiers, point);
}

void IconViewFixture::move(const QPoint &point)
{
    QMouseEvent event(QEvent::MouseMove, point, controller->gridView()->viewport()->mapToGlobal(point),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(controller->gridView()->viewport(), &event);
}

void IconViewFixture::release(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(controller->gridView()->viewport(), Qt::LeftButton, modifiers, point);
}

void IconViewFixture::doubleClick(const QPoint &point)
{
    QTest::mouseDClick(controller->gridView()->viewport(), Qt::LeftButton, {}, point);
    release(point);
}

void IconViewFixture::key(int keyCode, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(controller->gridView(), Qt::Key(keyCode), modifiers);
}
