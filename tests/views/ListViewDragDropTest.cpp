#include "ListViewFixture.h"

#include "views/IconGridView.h"
#include "views/IconViewController.h"

#include "dropzone/DropZoneManager.h"
#include "fileops/ConflictPrompter.h"
#include "fileops/FileOperationManager.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/ScratchVolume.h"
#include "support/Unprivileged.h"
#include "support/ui/ViewEvents.h"

#include <QBuffer>
#include <QDir>
#include <QTimeZone>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Qt::DropActions kAllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct DragOutcome
{
    bool offered = false;                        // the drag's update was accepted
    Qt::DropAction feedback = Qt::IgnoreAction;  // the operation the pointer shows
    bool dropped = false;
    Qt::DropAction reported = Qt::IgnoreAction;  // the action told to the drag's source
};

class ListViewDragDropTest : public ListViewFixture
{
protected:
    // The drop zone's folder, its records and the progress tracker outlive a case: an item one case
    // put in the zone, or a failure it reported, would meet the checks and waits of later cases.
    // Cases start from and leave an empty zone and a tracker without failures or results.
    void SetUp() override
    {
        forgetZoneAndProgress();
        zone().ensureDropZoneFolder();
    }
    void TearDown() override
    {
        // A case may end in the middle of a drag; it ends here, while the view that took it exists.
        if (view)
            ViewEvents::dragLeave(target());
        ListViewFixture::TearDown();
        forgetZoneAndProgress();
    }

    static void forgetZoneAndProgress()
    {
        QDir folder(zone().dropZoneFolderPath());
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        for (const QFileInfo &item : folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (item.isDir() && !item.isSymLink())
                QDir(item.filePath()).removeRecursively();
            else
                QFile::remove(item.filePath());
        }
        zone().modifyMetadata([](DropZoneManager::Metadata &metadata) { metadata.files.clear(); });
        zone().saveMetadata();
        FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
        tracker.clearErrors();
        // Far enough ahead that every failure-free result, also one dated by a fake clock, has aged out.
        tracker.pruneHistory(QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
    }

    static DropZoneManager &zone() { return DropZoneManager::shared(); }
    static QString zonePath(const QString &name) { return zone().dropZoneFolderPath() + QLatin1Char('/') + name; }
    static void recordEntry(const QString &name, const std::optional<QString> &origin)
    {
        zone().modifyMetadata([&](DropZoneManager::Metadata &metadata) {
            metadata.files.insert(name, {origin, QDateTime::currentDateTimeUtc(),
                                         origin ? DropZoneManager::FileOperation::Move : DropZoneManager::FileOperation::Copy});
        });
        zone().saveMetadata();
    }
    static std::optional<DropZoneManager::FileEntry> entry(const QString &name) { return zone().entryForFileName(name); }

    // The row that shows an absolute path (children of open folders included).
    QModelIndex rowAt(const QString &path)
    {
        const QByteArray bytes = QFile::encodeName(path);
        for (const QModelIndex &row : view->allRows())
            if (const FileItemPtr item = items().itemAt(row); item && item->path() == bytes)
                return row;
        return {};
    }
    QPoint onRow(const QString &path) { return ViewEvents::centreOf(outline(), rowAt(path)); }
    QPoint emptySpace() { return QPoint(300, target().height() - 5); }
    // Where drags arrive: the list's viewport, or the grid's when a test sets it.
    QWidget *dropTarget = nullptr;
    QWidget &target() { return dropTarget ? *dropTarget : *outline().viewport(); }

    // Enter, move and drop at one point, as a person's drag arrives there.
    DragOutcome dragAndDrop(const QMimeData &data, const QPoint &pos, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QWidget &target = this->target();
        DragOutcome outcome;
        ViewEvents::dragEnter(target, pos, data, kAllActions, keys);
        outcome.offered = ViewEvents::dragMove(target, pos, data, kAllActions, keys, &outcome.feedback);
        outcome.dropped = ViewEvents::drop(target, pos, data, kAllActions, keys, &outcome.reported);
        return outcome;
    }
    DragOutcome dragFiles(const QStringList &paths, const QPoint &pos, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << urlOf(path);
        std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData(urls));
        return dragAndDrop(*data, pos, keys);
    }
    static QByteArray readAt(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool fileAt(const QString &path) { return QFileInfo(path).isFile() && !QFileInfo(path).isSymLink(); }
};

class KeepBothPrompter : public ConflictPrompter
{
public:
    Answer promptConflictResolution(const ConflictInfo &, int) override { return {ConflictResolution::keepBoth, false}; }
};

// ---- The table: volumes x keys x where the item comes from and where it goes ----

enum class View { list, grid };
enum class Where { normalPane, fromDropZone, dropZonePane };
enum class Volume { same, other, unreadable };

struct Case
{
    View view;
    Where where;
    Volume volume;
    Qt::KeyboardModifiers keys;
    char expected; // 'M' move, 'C' copy, 'A' alias
};

// Per view, place and volume: the outcome for no key, Ctrl, Shift, Ctrl+Shift.
const char *expectations(View view, Where where, Volume volume)
{
    if (view == View::grid) {
        // The grid makes no aliases and moves nothing out of the drop zone by itself: the keys
        // and volumes decide, apart from the drop-zone pane's own rule.
        if (where == Where::dropZonePane)
            return "MCMC";
        return volume == Volume::same ? "MCMC" : "CCMM";
    }
    switch (where) {
    case Where::normalPane:
        return volume == Volume::same ? "MCMA" : "CCMA"; // another or unreadable volume copies
    case Where::fromDropZone:
        return "MMMA"; // items taken out of the drop zone move, on any volume
    case Where::dropZonePane:
        return "MCMC"; // our own views' items move in, Ctrl copies
    }
    return "";
}

std::vector<Case> allCases()
{
    const Qt::KeyboardModifiers keys[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    std::vector<Case> cases;
    for (View view : {View::list, View::grid})
        for (Where where : {Where::normalPane, Where::fromDropZone, Where::dropZonePane})
            for (Volume volume : {Volume::same, Volume::other, Volume::unreadable})
                for (int k = 0; k < 4; ++k)
                    cases.push_back({view, where, volume, keys[k], expectations(view, where, volume)[k]});
    return cases;
}

void PrintTo(const Case &c, std::ostream *out)
{
    *out << "view " << int(c.view) << ", where " << int(c.where) << ", volume " << int(c.volume) << ", keys " << int(c.keys) << ", expect "
         << c.expected;
}

std::string caseName(const testing::TestParamInfo<Case> &info)
{
    const Case &c = info.param;
    const char *where[] = {"NormalPane", "FromDropZone", "DropZonePane"};
    const char *volume[] = {"SameVolume", "OtherVolume", "UnreadableVolume"};
    std::string keys = c.keys == Qt::NoModifier ? "NoKey" : "";
    if (c.keys & Qt::ControlModifier)
        keys += "Ctrl";
    if (c.keys & Qt::ShiftModifier)
        keys += "Shift";
    return std::string(c.view == View::list ? "List" : "Grid") + where[int(c.where)] + volume[int(c.volume)] + keys;
}

class ListViewDropTable : public ListViewDragDropTest, public testing::WithParamInterface<Case>
{
protected:
    // The grid a case drags onto lives as long as the case, so that its end can end a drag it left
    // open on the grid.
    std::unique_ptr<IconViewController> grid;
};

TEST_P(ListViewDropTable, DropsAsThePointerShowed)
{
    const Case &c = GetParam();
    std::unique_ptr<ScratchVolume> scratch;
    if (c.volume == Volume::other) {
        scratch = std::make_unique<ScratchVolume>();
        REQUIRE_SCRATCH_VOLUME(*scratch);
    }
    auto folderOn = [&](const QString &name) {
        const QString path = scratch ? scratch->path(name) : tree.path(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    };

    QString source;
    QString paneFolder;
    switch (c.where) {
    case Where::normalPane:
        source = folderOn(QStringLiteral("src")) + QStringLiteral("/item.txt");
        paneFolder = tree.folder(QStringLiteral("pane"));
        break;
    case Where::fromDropZone:
        source = zonePath(QStringLiteral("item.txt"));
        recordEntry(QStringLiteral("item.txt"), QStringLiteral("/earlier/item.txt"));
        paneFolder = folderOn(QStringLiteral("pane"));
        break;
    case Where::dropZonePane:
        source = folderOn(QStringLiteral("src")) + QStringLiteral("/item.txt");
        paneFolder = zone().dropZoneFolderPath();
        dragSourceIsOwnView = [](const QDropEvent &) { return true; };
        break;
    }
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
    }
    if (c.volume == Volume::unreadable) {
        const QByteArray unreadable = QFile::encodeName(source);
        volumeProbe = [unreadable](const QByteArray &path, bool follow) -> std::optional<dev_t> {
            if (path == unreadable)
                return std::nullopt;
            return DragVolumes::systemProbe()(path, follow);
        };
    }
    openFolder(paneFolder);
    if (c.where == Where::dropZonePane)
        model->setIsDropZoneMode(true);
    if (c.view == View::grid) {
        IconViewController::Services services;
        services.scheduler = &time;
        services.volumeProbe = volumeProbe;
        services.dragSourceIsOwnView = dragSourceIsOwnView;
        grid = std::make_unique<IconViewController>(services);
        grid->setViewModel(model.get());
        grid->setDelegate(&pane, &pane);
        grid->resize(600, 400);
        grid->show();
        grid->reloadItems();
        dropTarget = grid->gridView()->viewport();
    }

    const DragOutcome outcome = dragFiles({source}, emptySpace(), c.keys);
    const Qt::DropAction shown = c.expected == 'M' ? Qt::MoveAction : c.expected == 'C' ? Qt::CopyAction : Qt::LinkAction;
    EXPECT_TRUE(outcome.offered);
    EXPECT_EQ(outcome.feedback, shown);
    ASSERT_TRUE(outcome.dropped);
    // The source is never told "moved": this view moves the item itself, and removes it only once
    // it is safe at its new place.
    EXPECT_NE(outcome.reported, Qt::MoveAction);

    const bool toDropZonePane = c.where == Where::dropZonePane;
    ASSERT_TRUE(waitUntil([&] {
        return toDropZonePane ? entry(QStringLiteral("item.txt")).has_value() : !pane.operationSelections.isEmpty();
    }));
    // An alias gets a name of its own; everything else keeps the item's name.
    const QString result = toDropZonePane ? paneFolder + QStringLiteral("/item.txt")
                                          : QFile::decodeName(pane.operationSelections[0][0].path().toUtf8());
    EXPECT_EQ(QFileInfo(result).path(), paneFolder);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(result).exists() || QFileInfo(result).isSymLink(); }));
    switch (c.expected) {
    case 'M':
        EXPECT_FALSE(QFileInfo::exists(source));
        EXPECT_EQ(readAt(result), "data");
        break;
    case 'C':
        EXPECT_EQ(readAt(source), "data");
        EXPECT_TRUE(fileAt(result));
        EXPECT_EQ(readAt(result), "data");
        break;
    case 'A':
        EXPECT_EQ(readAt(source), "data");
        EXPECT_EQ(QFileInfo(result).symLinkTarget(), source);
        break;
    }
    switch (c.where) {
    case Where::normalPane:
        EXPECT_EQ(pane.operationSelections, (QList<QList<QUrl>>{{urlOf(result)}}));
        break;
    case Where::fromDropZone:
        EXPECT_EQ(pane.operationSelections, (QList<QList<QUrl>>{{urlOf(result)}}));
        // Only an item that left the drop zone loses its entry.
        EXPECT_EQ(entry(QStringLiteral("item.txt")).has_value(), c.expected != 'M');
        break;
    case Where::dropZonePane:
        EXPECT_TRUE(pane.operationSelections.isEmpty());
        EXPECT_EQ(entry(QStringLiteral("item.txt"))->originalPath,
                  c.expected == 'M' ? std::optional<QString>(source) : std::nullopt);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, ListViewDropTable, testing::ValuesIn(allCases()), caseName);

// ---- Fixtures ----

TEST_F(ListViewDragDropTest, AFolderIsRefusedOnItselfOnItsOpenChildAndBelowItsSpringLoadedChild)
{
    tree.file(QStringLiteral("pane/A/sub/inner.txt"));
    tree.file(QStringLiteral("pane/A/file.txt"));
    dragSourceIsOwnView = [](const QDropEvent &) { return true; };
    open(QStringLiteral("pane"));
    expand(QStringLiteral("pane/A"));
    const QString folder = tree.path(QStringLiteral("pane/A"));
    for (const QString &target : {folder, tree.path(QStringLiteral("pane/A/sub"))}) {
        for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            const DragOutcome outcome = dragFiles({folder}, onRow(target), keys);
            EXPECT_FALSE(outcome.offered) << target.toStdString();
            EXPECT_FALSE(outcome.dropped) << target.toStdString();
        }
    }
    // The pane sprang open into a folder below the dragged one: its own folder refuses it too.
    openFolder(tree.path(QStringLiteral("pane/A/sub")));
    const DragOutcome outcome = dragFiles({folder}, emptySpace(), Qt::ControlModifier);
    EXPECT_FALSE(outcome.offered);
    EXPECT_FALSE(outcome.dropped);
    drainEvents();
    EXPECT_TRUE(tree.exists(QStringLiteral("pane/A/sub/inner.txt")));
    EXPECT_FALSE(tree.exists(QStringLiteral("pane/A/sub/A")));
    EXPECT_FALSE(tree.exists(QStringLiteral("pane/A/A")));
}

TEST_F(ListViewDragDropTest, AMixedDragFollowsItsItemsOnOtherVolumesNotItsFirstItem)
{
    ScratchVolume scratch;
    REQUIRE_SCRATCH_VOLUME(scratch);
    const QString near = tree.file(QStringLiteral("src/near.txt"), "near");
    ASSERT_TRUE(QDir().mkpath(scratch.path(QStringLiteral("src"))));
    const QString far = scratch.path(QStringLiteral("src/far.txt"));
    QFile farFile(far);
    ASSERT_TRUE(farFile.open(QIODevice::WriteOnly));
    farFile.write("far");
    farFile.close();
    tree.folder(QStringLiteral("pane"));
    open(QStringLiteral("pane"));
    const DragOutcome outcome = dragFiles({near, far}, emptySpace());
    EXPECT_EQ(outcome.feedback, Qt::CopyAction);
    ASSERT_TRUE(waitUntil([&] { return !pane.operationSelections.isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(near));
    EXPECT_TRUE(QFileInfo::exists(far));
    EXPECT_EQ(tree.read(QStringLiteral("pane/near.txt")), "near");
    EXPECT_EQ(tree.read(QStringLiteral("pane/far.txt")), "far");
}

TEST_F(ListViewDragDropTest, DropTargetsFollowTheRowUnderThePointer)
{
    tree.file(QStringLiteral("pane/file.txt"));
    tree.folder(QStringLiteral("pane/target"));
    tree.symlink(QStringLiteral("pane/link"), tree.path(QStringLiteral("pane/target")));
    const QString one = tree.file(QStringLiteral("src/one.txt"), "1");
    const QString two = tree.file(QStringLiteral("src/two.txt"), "2");
    open(QStringLiteral("pane"));
    // A file row: the pane's folder, not next to the file.
    dragFiles({one}, onRow(tree.path(QStringLiteral("pane/file.txt"))), Qt::ControlModifier);
    // A folder alias: the folder it stands for.
    dragFiles({two}, onRow(tree.path(QStringLiteral("pane/link"))), Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return pane.operationSelections.size() == 2; }));
    EXPECT_EQ(tree.read(QStringLiteral("pane/one.txt")), "1");
    EXPECT_EQ(tree.read(QStringLiteral("pane/target/two.txt")), "2");
}

TEST_F(ListViewDragDropTest, KeepingBothInTheDropZoneRecordsTheNewItemUnderItsOwnName)
{
    FileOperationManager::shared().setConflictPrompter(std::make_shared<KeepBothPrompter>());
    QFile older(zonePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    recordEntry(QStringLiteral("a.txt"), QStringLiteral("/earlier/a.txt"));
    const QString source = tree.file(QStringLiteral("src/a.txt"), "new");
    dragSourceIsOwnView = [](const QDropEvent &) { return true; };
    openFolder(zone().dropZoneFolderPath());
    model->setIsDropZoneMode(true);
    ASSERT_TRUE(dragFiles({source}, emptySpace()).dropped);
    ASSERT_TRUE(waitUntil([&] { return zone().metadata().files.size() == 2; }));
    EXPECT_EQ(entry(QStringLiteral("a.txt"))->originalPath, QStringLiteral("/earlier/a.txt"));
    QString newName;
    for (const QString &name : zone().metadata().files.keys())
        if (name != QStringLiteral("a.txt"))
            newName = name;
    EXPECT_EQ(readAt(zonePath(newName)), "new");
    EXPECT_EQ(entry(newName)->originalPath, source);
    // As stored on disk, too.
    DropZoneManager reader(zone().dropZoneFolderPath());
    reader.loadMetadata();
    EXPECT_EQ(reader.entryForFileName(QStringLiteral("a.txt"))->originalPath, QStringLiteral("/earlier/a.txt"));
    EXPECT_EQ(reader.entryForFileName(newName)->originalPath, source);
}

TEST_F(ListViewDragDropTest, ASecondMoveInsideTheDropZoneKeepsWhereTheItemCameFrom)
{
    ASSERT_TRUE(QDir().mkpath(zonePath(QStringLiteral("sub"))));
    QFile item(zonePath(QStringLiteral("b.txt")));
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.close();
    recordEntry(QStringLiteral("b.txt"), QStringLiteral("/earlier/b.txt"));
    dragSourceIsOwnView = [](const QDropEvent &) { return true; };
    openFolder(zone().dropZoneFolderPath());
    model->setIsDropZoneMode(true);
    ASSERT_TRUE(dragFiles({zonePath(QStringLiteral("b.txt"))}, onRow(zonePath(QStringLiteral("sub")))).dropped);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(zonePath(QStringLiteral("sub/b.txt"))); }));
    drainEvents();
    EXPECT_EQ(entry(QStringLiteral("b.txt"))->originalPath, QStringLiteral("/earlier/b.txt"));
}

TEST_F(ListViewDragDropTest, ANormalPaneInsideTheDropZoneRemovesNoEntryOfItemsThatStayInIt)
{
    ASSERT_TRUE(QDir().mkpath(zonePath(QStringLiteral("sub"))));
    QFile item(zonePath(QStringLiteral("b.txt")));
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.close();
    recordEntry(QStringLiteral("b.txt"), QStringLiteral("/earlier/b.txt"));
    openFolder(zone().dropZoneFolderPath());
    ASSERT_TRUE(dragFiles({zonePath(QStringLiteral("b.txt"))}, onRow(zonePath(QStringLiteral("sub")))).dropped);
    ASSERT_TRUE(waitUntil([&] { return !pane.operationSelections.isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(zonePath(QStringLiteral("sub/b.txt"))));
    EXPECT_EQ(entry(QStringLiteral("b.txt"))->originalPath, QStringLiteral("/earlier/b.txt"));
}

TEST_F(ListViewDragDropTest, ItemsStillBeingWrittenStayOffTheDrag)
{
    tree.file(QStringLiteral("pane/done.txt"));
    const QString writing = tree.file(QStringLiteral("pane/writing.iso"));
    open(QStringLiteral("pane"));
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(4), {urlOf(QStringLiteral("/src"))},
        {QStringLiteral("writing.iso")}, QStringLiteral("pane"), QDateTime::currentDateTimeUtc(), std::nullopt,
        std::nullopt});
    tracker.registerOperation(info);
    tracker.registerDestination(QFile::encodeName(writing), info->id, 100, false, QFile::encodeName(writing));
    ASSERT_TRUE(tracker.destinationFraction(QFile::encodeName(writing)).has_value());
    view->selectAllItems();
    std::unique_ptr<QMimeData> data = view->makeDragData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{urlOf(tree.path(QStringLiteral("pane/done.txt")))});
    view->selectItems({urlOf(writing)}, false, false);
    EXPECT_EQ(view->makeDragData(), nullptr);
    tracker.unregisterDestination(QFile::encodeName(writing));
    tracker.completeOperation(info->id, 0, true, QDateTime::currentDateTimeUtc(), {}, {});
}

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ListViewDragDropTest, AWebLinkAndAnImageAreImportedAndCopiedWhateverTheKeys)
{
    // The same link and image come four times: each later one is kept beside the earlier.
    FileOperationManager::shared().setConflictPrompter(std::make_shared<KeepBothPrompter>());
    tree.folder(QStringLiteral("pane/target"));
    open(QStringLiteral("pane"));
    const QString target = tree.path(QStringLiteral("pane/target"));
    const Qt::KeyboardModifiers keys[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    int drops = 0;
    for (const Qt::KeyboardModifiers key : keys) {
        QMimeData link;
        link.setData(QStringLiteral("text/x-moz-url"), QStringLiteral("https://example.com/page\nExample").toUtf8());
        DragOutcome outcome = dragAndDrop(link, onRow(target), key);
        EXPECT_EQ(outcome.feedback, Qt::CopyAction);
        EXPECT_TRUE(outcome.dropped);
        QMimeData image;
        image.setData(QStringLiteral("image/png"), pngBytes());
        outcome = dragAndDrop(image, onRow(target), key);
        EXPECT_EQ(outcome.feedback, Qt::CopyAction);
        EXPECT_TRUE(outcome.dropped);
        drops += 2;
        ASSERT_TRUE(waitUntil([&] { return pane.operationSelections.size() == drops; }));
    }
    const QStringList made = QDir(target).entryList(QDir::Files);
    EXPECT_EQ(made.size(), 8) << made.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(made.filter(QStringLiteral(".png")).size(), 4);
    for (const QList<QUrl> &selected : std::as_const(pane.operationSelections)) {
        ASSERT_EQ(selected.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("pane/target/")) + selected[0].fileName()));
    }
}

TEST_F(ListViewDragDropTest, NothingImportableIsRefused)
{
    tree.folder(QStringLiteral("pane"));
    open(QStringLiteral("pane"));
    QMimeData data;
    data.setData(QStringLiteral("application/x-unknown"), "x");
    const DragOutcome outcome = dragAndDrop(data, emptySpace());
    EXPECT_FALSE(outcome.offered);
    EXPECT_FALSE(outcome.dropped);
}

// The staging folders that imports made under the standard place.
QStringList stagingFolders()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QStringList folders;
    for (const QString &name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << base + QLatin1Char('/') + name;
    return folders;
}

TEST_F(ListViewDragDropTest, StagingOfAnImportWhoseCopyFailedGoesWhenTheApplicationQuits)
{
    tree.folder(QStringLiteral("pane"));
    open(QStringLiteral("pane"));
    const QStringList before = stagingFolders();
    // The folder shown is gone: the copy of the imported link fails.
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("pane"))).removeRecursively());
    QMimeData link;
    link.setData(QStringLiteral("text/x-moz-url"), QStringLiteral("https://example.com/page\nExample").toUtf8());
    ASSERT_TRUE(dragAndDrop(link, emptySpace()).dropped);
    // The copy has failed and ended (its failure is recorded before it ends).
    const FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    ASSERT_TRUE(waitUntil([&] {
        return !tracker.failedFiles().value().isEmpty() && tracker.activeOperations().value().isEmpty();
    }));
    drainEvents();
    QStringList kept = stagingFolders();
    for (const QString &folder : before)
        kept.removeAll(folder);
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(kept.constFirst()));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_FALSE(QFileInfo::exists(kept.constFirst()));
    EXPECT_TRUE(pane.operationSelections.isEmpty());
}

// ---- Spring loading in the list ----

TEST_F(ListViewDragDropTest, AFolderRowUnderARestingDragBlinksTwiceAndOpens)
{
    tree.folder(QStringLiteral("pane/A"));
    tree.folder(QStringLiteral("pane/B"));
    const QString dragged = tree.file(QStringLiteral("src/x.txt"));
    open(QStringLiteral("pane"));
    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData({urlOf(dragged)}));
    QWidget &target = *outline().viewport();
    const QPoint overA = onRow(tree.path(QStringLiteral("pane/A")));
    ViewEvents::dragEnter(target, overA, *data, kAllActions);
    using Blink = KeyHandlingOutlineView::BlinkState;
    auto blinkAt = [&]() -> std::pair<QString, Blink> {
        const FileItemPtr item = items().itemAt(outline().blinkRow());
        return {item ? item->name() : QString(), outline().blinkState()};
    };
    QList<std::pair<QString, Blink>> seen;
    for (int step = 0; step < 9; ++step) {
        time.advance(100);
        ViewEvents::dragMove(target, overA, *data, kAllActions); // changes nothing while over A
        seen << blinkAt();
    }
    const std::pair<QString, Blink> none{QString(), Blink::none};
    EXPECT_EQ(seen, (QList<std::pair<QString, Blink>>{none, none, none, none, {"A", Blink::blinkOn}, {"A", Blink::blinkOff},
                                                      {"A", Blink::blinkOn}, {"A", Blink::blinkOff}, none}));
    ASSERT_EQ(pane.navigated.size(), 1);
    EXPECT_EQ(pane.navigated[0]->name(), QStringLiteral("A"));
}

TEST_F(ListViewDragDropTest, TheBlinkGoesWhenTheDragMovesOnLeavesOrEnds)
{
    tree.folder(QStringLiteral("pane/A"));
    tree.folder(QStringLiteral("pane/B"));
    const QString dragged = tree.file(QStringLiteral("src/x.txt"));
    open(QStringLiteral("pane"));
    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData({urlOf(dragged)}));
    QWidget &target = *outline().viewport();
    const QPoint overA = onRow(tree.path(QStringLiteral("pane/A")));
    const QPoint overB = onRow(tree.path(QStringLiteral("pane/B")));
    using Blink = KeyHandlingOutlineView::BlinkState;

    ViewEvents::dragEnter(target, overA, *data, kAllActions);
    time.advance(550);
    ASSERT_EQ(outline().blinkState(), Blink::blinkOn);
    // Another folder: A's blink goes at once and B gets a fresh 0.5 s.
    ViewEvents::dragMove(target, overB, *data, kAllActions);
    EXPECT_EQ(outline().blinkState(), Blink::none);
    time.advance(450);
    EXPECT_EQ(outline().blinkState(), Blink::none);
    time.advance(100);
    EXPECT_EQ(items().itemAt(outline().blinkRow())->name(), QStringLiteral("B"));
    // Leaving the view clears it.
    ViewEvents::dragLeave(target);
    EXPECT_EQ(outline().blinkState(), Blink::none);
    // So does the drop.
    ViewEvents::dragEnter(target, overA, *data, kAllActions);
    time.advance(550);
    ASSERT_EQ(outline().blinkState(), Blink::blinkOn);
    ViewEvents::drop(target, overA, *data, kAllActions, Qt::ControlModifier);
    EXPECT_EQ(outline().blinkState(), Blink::none);
    time.advance(2000);
    EXPECT_TRUE(pane.navigated.isEmpty());
}

TEST_F(ListViewDragDropTest, ADraggedFolderNeverSpringsOpen)
{
    const QString folder = tree.folder(QStringLiteral("pane/A"));
    open(QStringLiteral("pane"));
    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData({urlOf(folder)}));
    QWidget &target = *outline().viewport();
    ViewEvents::dragEnter(target, onRow(folder), *data, kAllActions);
    time.advance(2000);
    EXPECT_EQ(outline().blinkState(), KeyHandlingOutlineView::BlinkState::none);
    EXPECT_TRUE(pane.navigated.isEmpty());
}

} // namespace

namespace {

TEST_F(ListViewDragDropTest, ABlinkingRowShowsTheBlinkInsteadOfTheSelection)
{
    tree.folder(QStringLiteral("pane/A"));
    tree.folder(QStringLiteral("pane/B"));
    const QString dragged = tree.file(QStringLiteral("src/x.txt"));
    open(QStringLiteral("pane"));
    const QString folder = tree.path(QStringLiteral("pane/A"));
    view->selectItems({urlOf(folder)}, false, false);
    // A point of the row where no text is drawn.
    const QPoint sample(outline().viewport()->width() - 4, onRow(folder).y());
    auto colourAt = [&] { return outline().viewport()->grab().toImage().pixelColor(sample); };
    const QColor selected = colourAt();

    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData({urlOf(dragged)}));
    ViewEvents::dragEnter(*outline().viewport(), onRow(folder), *data, kAllActions);
    time.advance(500);
    const QColor on = colourAt();
    time.advance(100);
    const QColor off = colourAt();
    ViewEvents::dragLeave(*outline().viewport());
    EXPECT_NE(on, selected);
    EXPECT_NE(off, on);
    // Off is fainter than on: nearer the plain background.
    EXPECT_GT(off.lightness(), on.lightness());
    EXPECT_EQ(colourAt(), selected);
}

} // namespace

namespace {

TEST_F(ListViewDragDropTest, BetweenTwoRowsOfAnOpenFolderTheDropGoesIntoThatFolder)
{
    tree.file(QStringLiteral("pane/A/first.txt"));
    tree.file(QStringLiteral("pane/A/second.txt"));
    const QString source = tree.file(QStringLiteral("src/x.txt"), "x");
    open(QStringLiteral("pane"));
    expand(QStringLiteral("pane/A"));
    const QRect second = outline().visualRect(rowAt(tree.path(QStringLiteral("pane/A/second.txt"))));
    ASSERT_TRUE(dragFiles({source}, QPoint(second.center().x(), second.top() + 1), Qt::ControlModifier).dropped);
    ASSERT_TRUE(waitUntil([&] { return !pane.operationSelections.isEmpty(); }));
    EXPECT_EQ(tree.read(QStringLiteral("pane/A/x.txt")), "x");
    EXPECT_FALSE(tree.exists(QStringLiteral("pane/x.txt")));
}

TEST_F(ListViewDragDropTest, AFolderBesideTheDropZoneWithALongerNameIsNotTheDropZone)
{
    ScratchVolume scratch;
    REQUIRE_SCRATCH_VOLUME(scratch);
    const QString sibling = zone().dropZoneFolderPath() + QStringLiteral("2");
    ASSERT_TRUE(QDir().mkpath(sibling));
    QFile item(sibling + QStringLiteral("/item.txt"));
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.write("data");
    item.close();
    openFolder(scratch.path());
    // Taken for the drop zone it would move; on another volume a plain drop copies.
    const DragOutcome outcome = dragFiles({item.fileName()}, emptySpace());
    EXPECT_EQ(outcome.feedback, Qt::CopyAction);
    ASSERT_TRUE(waitUntil([&] { return !pane.operationSelections.isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(item.fileName()));
    EXPECT_EQ(readAt(scratch.path(QStringLiteral("item.txt"))), "data");
}

TEST_F(ListViewDragDropTest, AReadOnlyDropZoneRecordsNothingAndKeepsTheItem)
{
    const QString source = tree.file(QStringLiteral("src/a.txt"), "a");
    ::chmod(QFile::encodeName(source).constData(), 0644);
    openTraversal(tree.path(QStringLiteral("src")));
    const QString folder = zone().dropZoneFolderPath();
    openTraversal(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    dragSourceIsOwnView = [](const QDropEvent &) { return true; };
    openFolder(folder);
    model->setIsDropZoneMode(true);
    const FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    {
        UnprivilegedScope unprivileged;
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
            GTEST_SKIP() << "permissions are not enforced for this user";
        ASSERT_TRUE(dragFiles({source}, emptySpace()).dropped);
        ASSERT_TRUE(waitUntil([&] {
            return !tracker.failedFiles().value().isEmpty() && tracker.activeOperations().value().isEmpty();
        }));
        drainEvents();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(readAt(source), "a");
    EXPECT_FALSE(QFileInfo::exists(zonePath(QStringLiteral("a.txt"))));
    EXPECT_FALSE(entry(QStringLiteral("a.txt")).has_value());
}

} // namespace

namespace {

TEST_F(ListViewDragDropTest, ADragThatEntersOverARefusedPlaceCanStillDropElsewhere)
{
    tree.folder(QStringLiteral("pane/A"));
    tree.folder(QStringLiteral("pane/B"));
    dragSourceIsOwnView = [](const QDropEvent &) { return true; };
    open(QStringLiteral("pane"));
    const QString folder = tree.path(QStringLiteral("pane/A"));
    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData({urlOf(folder)}));
    QWidget &target = *outline().viewport();
    // A drag of A starts over A itself: the place is refused, the view stays in the drag.
    EXPECT_TRUE(ViewEvents::dragEnter(target, onRow(folder), *data, kAllActions));
    EXPECT_FALSE(ViewEvents::dragMove(target, onRow(folder), *data, kAllActions));
    const QPoint overB = onRow(tree.path(QStringLiteral("pane/B")));
    Qt::DropAction shown = Qt::IgnoreAction;
    EXPECT_TRUE(ViewEvents::dragMove(target, overB, *data, kAllActions, Qt::NoModifier, &shown));
    EXPECT_EQ(shown, Qt::MoveAction);
    EXPECT_TRUE(ViewEvents::drop(target, overB, *data, kAllActions));
    ASSERT_TRUE(waitUntil([&] { return tree.exists(QStringLiteral("pane/B/A")); }));
    EXPECT_FALSE(tree.exists(QStringLiteral("pane/A")));
}

} // namespace
