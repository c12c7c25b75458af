// The list view on a real folder with everything a row can show: an open subfolder, tags, a
// drop-zone badge, a transfer ring, a cut row and an open rename editor. Written as a PNG for a
// person to look at when VELLUMARCH_SNAPSHOT_DIR is set.
#include "ListViewFixture.h"

#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "fileops/MemoryClipboard.h"
#include "platform/Progress.h"
#include "progress/FileOperationProgressTracker.h"
#include "tags/TagManager.h"
#include "views/FileItemCellDelegate.h"

#include "support/ui/Snapshot.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QUuid>

namespace {

class ListViewSnapshotTest : public ListViewFixture
{
protected:
    // The view paints its rows' badges from this drop zone until it goes, also while the case's
    // last events run after the body: it lives as long as the case, and the view goes first.
    DropZoneManager dropZone{tree.root()};

    void TearDown() override
    {
        ListViewFixture::TearDown();
        tester.reset();
        view.reset();
    }
};

TEST_F(ListViewSnapshotTest, EverythingARowCanShow)
{
    tree.file(QStringLiteral("Documents/report.final.pdf"), QByteArray(48'000, 'x'));
    tree.file(QStringLiteral("Documents/notes.txt"), "notes");
    tree.folder(QStringLiteral("Documents/Archive"));
    tree.folder(QStringLiteral("Music"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(tree.path(QStringLiteral("beach.png"))));
    const QString budget = tree.file(QStringLiteral("budget.ods"), QByteArray(2'400'000, 'b'));
    const QString draft = tree.file(QStringLiteral("draft.txt"), "draft");
    const QString old = tree.file(QStringLiteral("old.log"), "log");
    tree.file(QStringLiteral("returned.pdf"), "pdf");
    tree.file(QStringLiteral("stray.txt"), "stray");
    const QByteArray incoming = QFile::encodeName(tree.file(QStringLiteral("incoming.iso"), QByteArray(40, 'i')));
    tree.file(QStringLiteral("zeta.md"), "z");

    const bool tagged = TagManager::shared().setTags({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Project")},
                                                     urlOf(budget))
                        && TagManager::shared().setTags({QStringLiteral("Green")}, urlOf(draft));

    // The view's own drop zone is the folder shown, so its records give badges here.
    dropZone.modifyMetadata([&](DropZoneManager::Metadata &metadata) {
        metadata.files.insert(QStringLiteral("returned.pdf"), {tree.path(QStringLiteral("Music")), {}, {}});
        metadata.files.insert(QStringLiteral("stray.txt"), {QStringLiteral("/gone/stray.txt"), {}, {}});
    });
    dropZone.setCachedOrphanedFiles({QStringLiteral("stray.txt")});

    FileOperationManager &operations = FileOperationManager::shared();
    operations.setClipboard(std::make_shared<MemoryClipboard>());
    operations.cutToClipboard({urlOf(old)});

    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(100), {urlOf(QStringLiteral("/src"))},
        {QStringLiteral("incoming.iso")}, QStringLiteral("snapshot"), QDateTime::currentDateTimeUtc(), std::nullopt,
        std::nullopt});
    tracker.registerOperation(info);
    tracker.registerDestination(incoming, info->id, 100, false, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return tracker.destinationFraction(incoming).value_or(0) > 0.3; }));

    model = std::make_unique<BrowserViewModel>(urlOf(tree.root()));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ListViewEnvironment environment;
    environment.scheduler = &time;
    environment.cellServices.dropZone = &dropZone;
    view = std::make_unique<ListViewController>(nullptr, environment);
    tester = std::make_unique<QAbstractItemModelTester>(view->itemModel(),
                                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->setDelegate(&pane, &pane);
    view->setViewModel(model.get());
    view->resize(760, 400);
    view->show();
    view->reloadItems();
    expand(QStringLiteral("Documents"));

    EXPECT_TRUE(view->cellServices().isCut(*items().itemAt(rowOf(QStringLiteral("old.log")))));
    EXPECT_EQ(view->cellServices().dropZoneBadge(*items().itemAt(rowOf(QStringLiteral("stray.txt")))),
              FileItemCellServices::DropZoneBadge::orphaned);
    EXPECT_TRUE(view->cellServices().transferFraction(*items().itemAt(rowOf(QStringLiteral("incoming.iso")))).has_value());

    // Paint once so the tags and the thumbnail are asked for, then wait for them.
    view->grab();
    if (tagged) {
        ASSERT_TRUE(waitUntil([&] {
            const auto answer = items().itemAt(rowOf(QStringLiteral("budget.ods")))->decorations().cachedTagAnswer();
            return answer && !answer->colors.isEmpty();
        }));
    }
    ASSERT_TRUE(waitUntil([&] {
        view->grab();
        return view->cellServices().thumbnailRequestCount() == 0;
    }));

    view->selectItems({urlOf(tree.path(QStringLiteral("draft.txt")))}, true, false);
    view->beginInlineRename();
    ASSERT_NE(view->cellDelegate()->editor(), nullptr);
    drainEvents();
    snapshotWidget(view.get(), QStringLiteral("list-view"));

    tracker.unregisterDestination(incoming);
    tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTimeUtc(), {}, {});
}

} // namespace
