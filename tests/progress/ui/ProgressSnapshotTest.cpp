// The toolbar item (idle, warning, 40 %) and the popover with a result's details, in the light
// and the dark palette. Written as PNGs for a person to look at when VELLUMARCH_SNAPSHOT_DIR is
// set.
#include "model/ui/ApplicationAppearance.h"
#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/Snapshot.h"
#include "../TrackerFixture.h"

#include <QApplication>
#include <QImage>

namespace {

class ProgressSnapshotTest : public TrackerFixture
{
protected:
    void SetUp() override
    {
        TrackerFixture::SetUp();
        QApplication::setStyle(QStringLiteral("fusion"));
    }

    FileOperationInfoPtr startNamed(QStringList names, const QString &destination, qint64 total)
    {
        QList<QUrl> sources;
        for (const QString &name : names)
            sources.append(QUrl::fromLocalFile("/home/user/Pictures/" + name));
        auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(total, Progress::Unit::Bytes), sources,
            names, destination, time.now(), std::nullopt, std::nullopt});
        tracker->registerOperation(info);
        return info;
    }

    TempTree tree;
};

TEST_F(ProgressSnapshotTest, ItemAndPopoverInBothPalettes)
{
    for (const auto &[suffix, palette] : {std::pair{QStringLiteral("light"), ApplicationAppearance::lightPalette()},
                                          std::pair{QStringLiteral("dark"), ApplicationAppearance::darkPalette()}}) {
        QApplication::setPalette(palette);
        tracker = std::make_unique<FileOperationProgressTracker>(time, time);
        QWidget toolbar;
        toolbar.setPalette(palette);
        toolbar.setAutoFillBackground(true);
        ProgressToolbarItemView item(*tracker, &toolbar);
        toolbar.resize(36, 24);
        toolbar.move(300, 300); // away from the pointer, which would light up the button
        toolbar.show();
        drainEvents();
        snapshotWidget(&toolbar, "progress-item-idle-" + suffix);

        const FileOperationInfoPtr failing = startNamed({"beach.png", "dunes.png"}, "Backup", 4'000'000);
        tracker->appendFailure({QUuid::createUuid(), failing->id, QUrl::fromLocalFile("/home/user/Pictures/beach.png"),
                                QUrl::fromLocalFile(tree.path("Backup/beach.png")), "Copy",
                                "There is not enough space on “Backup”.", true, time.now()});
        time.advance(12'000);
        complete(failing->id, 1, false, {QUrl::fromLocalFile(tree.file("Backup/dunes.png"))});
        drainEvents();
        snapshotWidget(&toolbar, "progress-item-warning-" + suffix);

        const FileOperationInfoPtr running = startNamed({"holiday.mov"}, "Videos", 2'500'000'000);
        running->progress->setCompletedUnitCount(1'000'000'000);
        time.advance(20'000);
        ASSERT_TRUE(waitUntil([&] { return item.ringFraction() == 0.4; }));
        snapshotWidget(&toolbar, "progress-item-40-" + suffix);

        ProgressPopoverViewController::Services services{
            tracker.get(), [](const FailedFileInfo &, std::function<void(bool)>) {}, &time, [] { return true; }};
        ProgressPopoverViewController popover(services);
        popover.setPalette(palette);
        popover.show();
        drainEvents();
        popover.focusResult(failing->id);
        drainEvents();
        snapshotWidget(&popover, "progress-popover-" + suffix);
        EXPECT_EQ(popover.preferredSize(), QSize(400, 360));
    }
}

} // namespace
