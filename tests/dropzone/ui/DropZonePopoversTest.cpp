#include "dropzone/DropZoneManager.h"
#include "dropzone/OrphanListModel.h"
#include "dropzone/ui/DropZoneCleanupPopoverViewController.h"
#include "dropzone/ui/DropZonePopover.h"
#include "dropzone/ui/DropZoneWarningPopoverViewController.h"
#include "dropzone/ui/OrphanRowDelegate.h"
#include "model/Settings.h"
#include "model/ui/ApplicationAppearance.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/Snapshot.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using FileEntry = DropZoneManager::FileEntry;

const QString cleanupKey = QStringLiteral("dropZoneCleanupMode");

TEST(DropZoneCleanupPopoverTest, ShowsTheStoredChoiceAndStoresEachChoiceAtOnce)
{
    UserDefaults &defaults = Settings::shared().defaults();
    struct Shown
    {
        std::optional<qint64> stored;
        int index;
    };
    for (const Shown &c : {Shown{std::nullopt, 0}, Shown{7, 0}, Shown{1, 1}, Shown{2, 2}}) {
        if (c.stored)
            defaults.setValue(cleanupKey, *c.stored);
        else
            defaults.remove(cleanupKey);
        DropZoneCleanupPopoverViewController popover;
        EXPECT_EQ(popover.modePopUp()->currentIndex(), c.index) << c.stored.value_or(-1);
    }

    defaults.setValue(cleanupKey, qint64(7));
    DropZoneCleanupPopoverViewController popover;
    popover.show();
    EXPECT_EQ(popover.modePopUp()->count(), 3);
    EXPECT_EQ(popover.modePopUp()->itemText(2), L10n::text("prefs.dropzone.trash"));
    // Choosing the item that is shown stores it too.
    for (int index : {0, 2, 1}) {
        emit popover.modePopUp()->activated(index);
        EXPECT_EQ(defaults.integerForKey(cleanupKey), index);
    }
    popover.modeChanged(-1);
    EXPECT_EQ(defaults.integerForKey(cleanupKey), 1);
}

class WarningPopoverTest : public ::testing::Test
{
protected:
    WarningPopoverTest()
    {
        dropZone.ensureDropZoneFolder();
        for (const QString &name : QStringList{"a.txt", "b.txt", "c.txt"})
            stage(name, tree.path("Gone/" + name));
        stage("home.txt", tree.path("here/home.txt"));
        tree.folder("here");
        tree.folder("new");
        dropZone.setCachedOrphanedFiles({"a.txt", "b.txt", "c.txt"});
    }

    void stage(const QString &name, const QString &origin)
    {
        tree.file("zone/" + name);
        dropZone.modifyMetadata([&](DropZoneManager::Metadata &metadata) {
            metadata.files.insert(name, FileEntry{origin, QDateTime::currentDateTimeUtc(), DropZoneManager::FileOperation::Move});
        });
        ASSERT_TRUE(dropZone.saveMetadata());
    }
    QByteArray metadataFile() const { return tree.read("zone/dropzone_metadata.json"); }

    std::unique_ptr<DropZoneWarningPopoverViewController> makePopover()
    {
        auto popover = std::make_unique<DropZoneWarningPopoverViewController>(
            dropZone, OrphanListModel::rowsFor(dropZone, {"a.txt", "b.txt", "c.txt"}),
            [this](QWidget *, const QString &message) {
                questions << message;
                return answer;
            });
        popover->onRespecify = [this] { ++reloads; };
        tester = std::make_unique<QAbstractItemModelTester>(popover->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return popover;
    }

    TempTree tree;
    DropZoneManager dropZone{tree.path("zone")};
    std::optional<QString> answer;
    QStringList questions;
    int reloads = 0;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(WarningPopoverTest, ListsTheOrphansWithTheirVanishedFolders)
{
    auto popover = makePopover();
    popover->show();
    EXPECT_EQ(popover->headerLabel()->text(), L10n::format("dropzone.warning.headerFormat", {"3"}));
    ASSERT_EQ(popover->model()->rowCount(), 3);
    const QModelIndex first = popover->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(), "a.txt");
    EXPECT_EQ(first.data(OrphanListModel::FolderRole).toString(), tree.path("Gone"));
    EXPECT_EQ(popover->tableView()->visualRect(first).height(), OrphanRowDelegate::kRowHeight);

    // Opened with none left: the header says 0 and the table is empty.
    popover->updateOrphanedFiles({});
    EXPECT_EQ(popover->headerLabel()->text(), L10n::format("dropzone.warning.headerFormat", {"0"}));
    EXPECT_EQ(popover->model()->rowCount(), 0);
}

TEST_F(WarningPopoverTest, ReSpecifyingARowStoresTheNewOriginAndDropsTheRow)
{
    auto popover = makePopover();
    popover->show();
    answer = tree.path("new");
    // The row's own button, as a person presses it.
    QListView *list = popover->tableView();
    const QRect row = list->visualRect(popover->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, popover->rowDelegate()->buttonRect(row).center());

    EXPECT_EQ(questions, QStringList{L10n::format("dropzone.warning.selectOriginal.messageFormat", {"b.txt"})});
    EXPECT_EQ(dropZone.entryForFileName("b.txt")->originalPath, tree.path("new/b.txt"));
    DropZoneManager reader(tree.path("zone"));
    reader.loadMetadata();
    EXPECT_EQ(reader.entryForFileName("b.txt")->originalPath, tree.path("new/b.txt"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(dropZone.cachedOrphanedFiles(), (QSet<QString>{"a.txt", "c.txt"}));
    EXPECT_EQ(popover->model()->rowCount(), 2);
    EXPECT_EQ(popover->headerLabel()->text(), L10n::format("dropzone.warning.headerFormat", {"2"}));
    // The worker's answer agrees.
    ASSERT_TRUE(waitUntil([&] { return popover->orphanedFiles().size() == 2; }));
    drainEvents();
    EXPECT_EQ(popover->orphanedFiles(), (QList<OrphanedFileInfo>{{"a.txt", tree.path("Gone/a.txt")},
                                                                  {"c.txt", tree.path("Gone/c.txt")}}));

    // A press beside the button does nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(popover->model()->index(0, 0)).topLeft() + QPoint(10, 10));
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(WarningPopoverTest, ACancelledOrRefusedChoiceWritesNothing)
{
    auto popover = makePopover();
    const QByteArray before = metadataFile();
    struct Case
    {
        const char *label;
        std::optional<QString> folder;
    };
    for (const Case &c : {Case{"cancelled", std::nullopt}, Case{"the drop zone", tree.path("zone")},
                          Case{"inside the drop zone", tree.path("zone/sub")}}) {
        SCOPED_TRACE(c.label);
        answer = c.folder;
        popover->respecifyOriginalLocation(0);
        EXPECT_EQ(metadataFile(), before);
        EXPECT_EQ(dropZone.entryForFileName("a.txt")->originalPath, tree.path("Gone/a.txt"));
        EXPECT_EQ(popover->model()->rowCount(), 3);
    }
    popover->respecifyOriginalLocation(3); // no such row
    EXPECT_EQ(questions.size(), 3);
    EXPECT_EQ(reloads, 0);
}

TEST_F(WarningPopoverTest, APopoverOpensAboveItsAnchorAndGoesWhenItCloses)
{
    QWidget window;
    window.setGeometry(100, 300, 400, 300);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(300, 250, 24, 20);
    window.show();
    QPointer<DropZonePopover> popover = new DropZonePopover(new DropZoneCleanupPopoverViewController, &window);
    popover->showAbove(anchor);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_LT(popover->geometry().bottom(), anchor->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(popover->content()->size(), QSize(260, 80));
    popover->close();
    ASSERT_TRUE(waitUntil([&] { return popover.isNull(); }));
}

// Pictures for a person to look at, written when VELLUMARCH_SNAPSHOT_DIR is set.
TEST_F(WarningPopoverTest, Snapshots)
{
    for (bool dark : {false, true}) {
        QApplication::setPalette(dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette());
        auto warning = makePopover();
        warning->show();
        DropZoneCleanupPopoverViewController cleanup;
        cleanup.show();
        QApplication::processEvents();
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        snapshotWidget(warning.get(), "drop-zone-warning-popover-" + theme);
        snapshotWidget(&cleanup, "drop-zone-cleanup-popover-" + theme);
    }
}

} // namespace
