#include "browser/FileItem.h"
#include "browser/FolderListing.h"
#include "fileops/PartialFiles.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemClaim.h"
#include "fileops/WorkingItemRecords.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/FilePath.h"
#include "platform/TemporaryName.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"
#include "support/WriterProcess.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList namesOf(const FileItemList &items)
{
    QStringList names;
    for (const FileItemPtr &item : items)
        names << item->name();
    return names;
}

FolderListing listingOf(const QUrl &folder)
{
    FolderListing listing;
    listing.folder = folder;
    return listing;
}

class FolderContentsTest : public ::testing::Test
{
protected:
    FileItemPtr folderItem(const QString &relative = {})
    {
        return FileItem::make(QUrl::fromLocalFile(tree.path(relative)));
    }

    TempTree tree;
};

TEST_F(FolderContentsTest, FoldersFirstThenNaturalCaseInsensitiveOrder)
{
    tree.folder("B");
    tree.folder("a");
    for (const char *name : {"x10", "x2", "file10", "File2", "file1.txt"})
        tree.file(name);
    tree.folder("Tool.app"); // a package sorts with the files
    tree.symlink("linked", tree.path("a"));
    EXPECT_EQ(namesOf(folderItem()->children(false)),
              QStringList({"a", "B", "linked", "file1.txt", "File2", "file10", "Tool.app", "x2", "x10"}));
}

TEST_F(FolderContentsTest, APackageIsListedOnlyByAListingThatListsPackages)
{
    tree.file("Tool.app/Contents/Info.plist", "<plist/>");
    FolderListing listing = listingOf(QUrl::fromLocalFile(tree.path("Tool.app")));
    EXPECT_TRUE(listing.run().isEmpty()); // a pane's model never enters a package
    listing.listsPackage = true;          // its contents window does
    EXPECT_EQ(namesOf(listing.run()), QStringList({"Contents"}));
}

TEST_F(FolderContentsTest, HiddenEntriesOnlyWhenAsked)
{
    tree.file(".dotfile");
    tree.file("secret.txt");
    tree.file("visible.txt");
    tree.file(".hidden", "secret.txt\n");
    EXPECT_EQ(namesOf(folderItem()->children(false)), QStringList({"visible.txt"}));
    const FileItemList all = folderItem()->children(true);
    EXPECT_EQ(namesOf(all), QStringList({".dotfile", ".hidden", "secret.txt", "visible.txt"}));
    for (const FileItemPtr &item : all)
        EXPECT_EQ(item->isHidden(), item->name() != "visible.txt") << item->name().toStdString();
}

TEST_F(FolderContentsTest, ItemsBeingWrittenUnderTemporaryNamesAreNeverListed)
{
    tree.file("visible.txt");
    tree.file(".dotfile");
    tree.file(QString::fromLatin1(TemporaryName::forStagedItem()), "complete, waiting to be swapped in");
    tree.folder(QString::fromLatin1(TemporaryName::forStagedItem()));
    tree.file(".vellumarch-notes"); // close, but not one of ours
    EXPECT_EQ(namesOf(folderItem()->children(true)), QStringList({".dotfile", ".vellumarch-notes", "visible.txt"}));
}

// A listing removes what a killed copy, extraction or compression left, the items whose record
// proves them made by a writer that is gone, and nothing else: the user's own items that merely
// look like ours stay and are listed as any hidden item is (a temporary's look-alike never is),
// and so do the items of a running writer and a file with a second link.
TEST_F(FolderContentsTest, AListingRemovesOnlyTheProvenLeftoversOfKilledWriters)
{
    WriterProcess killed;
    killed.end();
    const auto named = [](const QByteArray &name) { return QString::fromLatin1(name); };
    const auto recorded = [&](const QString &path, const WorkingItemRecord &contents = {}) {
        EXPECT_FALSE(WriterProcess::recordItem(path, killed.identity(), contents).isEmpty());
        return path;
    };
    const QByteArray killedCopy = WriterProcess::newToken();
    ASSERT_FALSE(WriterProcess::recordTemporaries(killedCopy, killed.identity()).isEmpty());

    // What an extraction wrote is the members of its archive; a scratch folder holds the zip
    // tool's scratch file, private and starting as an archive, as the tool makes it.
    const QString archive = tree.path("pack.zip");
    ZipWriter().add(ZipWriter::stored("pack/deep/file.txt", "extracted")).write(archive);
    WorkingItemRecord extracted;
    {
        const UniqueFd archiveFd(::open(QFile::encodeName(archive).constData(), O_RDONLY | O_CLOEXEC));
        extracted.sourceArchive = WorkingItemRecord::describeArchive(archiveFd.get(), QFile::encodeName(archive));
    }
    WorkingItemRecord scratch;
    scratch.scratchArchiveName = "pack.zip";
    const QString extractionName = named(ArchiveWorkingName::forExtraction());
    tree.file(extractionName + "/pack/deep/file.txt", "extracted");
    const QString scratchName = named(ArchiveWorkingName::forScratchFolder());
    const QString zipScratch = tree.file(scratchName + "/zi8Xk2Qa", QByteArray("PK\x03\x04", 4) + "zip's scratch file");
    ASSERT_EQ(::chmod(QFile::encodeName(zipScratch).constData(), 0600), 0);
    const QStringList gone{recorded(tree.path(extractionName), extracted), recorded(tree.path(scratchName), scratch),
                           recorded(tree.file(named(ArchiveWorkingName::forPartialArchive()), "PK")),
                           tree.file(named(WriterProcess::temporaryName(killedCopy)), "partial")};
    const QString linked = tree.file(named(WriterProcess::temporaryName(killedCopy)), "partial");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(tree.path("second link")).constData()), 0);

    const QString runningFolder = tree.folder(named(ArchiveWorkingName::forExtraction()));
    const auto folderClaim = PartialFiles::claimFolder(QFile::encodeName(runningFolder));
    ASSERT_TRUE(folderClaim);
    const QString runningArchive = tree.file(named(ArchiveWorkingName::forPartialArchive()), "PK");
    const auto archiveClaim =
        PartialFiles::claim(UniqueFd(::open(QFile::encodeName(runningArchive).constData(), O_RDONLY | O_CLOEXEC)),
                            QFile::encodeName(runningArchive));
    ASSERT_TRUE(archiveClaim);

    const QString photos = tree.file(".Vellumarch-scratch-photos/photo.jpg", "the only copy");
    const QString lookAlikeExtraction = tree.folder(named(ArchiveWorkingName::forExtraction()));
    const QString lookAlikeArchive = tree.file(named(ArchiveWorkingName::forPartialArchive()), "PK");
    const QString lookAlikeTemporary = tree.file(named(WriterProcess::temporaryName(WriterProcess::newToken())), "mine");
    tree.file(".Vellumarch-extract-notes/notes.txt", "mine");

    EXPECT_EQ(namesOf(folderItem()->children(false)), QStringList({"pack.zip", "second link"}));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000)); // the folders are proven in the background
    for (const QString &path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &kept : {linked, runningFolder, runningArchive, photos, lookAlikeExtraction, lookAlikeArchive,
                                lookAlikeTemporary})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_EQ(tree.read(".Vellumarch-scratch-photos/photo.jpg"), "the only copy");

    QStringList listed = namesOf(folderItem()->children(true));
    listed.sort();
    QStringList expected{".Vellumarch-extract-notes", ".Vellumarch-scratch-photos", "pack.zip", "second link"};
    for (const QString &path : {runningFolder, runningArchive, lookAlikeExtraction, lookAlikeArchive})
        expected << QFileInfo(path).fileName();
    expected.sort();
    EXPECT_EQ(listed, expected);
}

// A folder a killed copy was making, whatever its name, goes once the folder that holds it is
// listed, as far as its source proves its entries the copy's; a person's file keeps its folder,
// and a folder a running copy makes, or one without a record, stays whole. The listing shows the
// folder as it is and the proof runs in the background.
TEST_F(FolderContentsTest, AListingRemovesWhatAKilledCopyProvablyWrote)
{
    WriterProcess killed;
    killed.end();
    tree.file("source/Photos/a.jpg", "photo a");
    tree.file("source/Photos/album/b.jpg", "photo b");
    tree.file("source/Photos/c.jpg", "photo c"); // the kill came before it was copied
    const auto entriesOf = [&](const QString &relative) {
        return QDir(tree.path(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const auto proofsEnded = [] { return QThreadPool::globalInstance()->waitForDone(20000); };
    WorkingItemRecord copied;
    copied.copiedFrom = QFile::encodeName(tree.path("source/Photos"));
    const auto copyInto = [&](const QString &name) {
        tree.file("dest/" + name + "/a.jpg", "photo a");
        tree.file("dest/" + name + "/album/b.jpg", "photo b");
        return tree.path("dest/" + name);
    };
    EXPECT_FALSE(WriterProcess::recordItem(copyInto("Photos"), killed.identity(), copied).isEmpty());
    EXPECT_FALSE(WriterProcess::recordItem(copyInto("Photos 2"), killed.identity(), copied).isEmpty());
    tree.file("dest/Photos 2/album/mine.txt", "my notes");
    const QString running = copyInto("Photos 3");
    const auto claim = PartialFiles::claim(UniqueFd(::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC)),
                                           QFile::encodeName(running), copied);
    ASSERT_TRUE(claim);
    copyInto("Photos 4");

    EXPECT_EQ(namesOf(folderItem("dest")->children(false)), QStringList({"Photos", "Photos 2", "Photos 3", "Photos 4"}));
    ASSERT_TRUE(proofsEnded());
    EXPECT_EQ(entriesOf("dest"), QStringList({"Photos 2", "Photos 3", "Photos 4"}));
    EXPECT_EQ(entriesOf("dest/Photos 2"), QStringList({"album"}));
    EXPECT_EQ(entriesOf("dest/Photos 2/album"), QStringList({"mine.txt"}));
    for (const QString &whole : {QString("Photos 3"), QString("Photos 4")})
        EXPECT_EQ(tree.read("dest/" + whole + "/album/b.jpg"), "photo b") << whole.toStdString();
    EXPECT_EQ(tree.read("source/Photos/album/b.jpg"), "photo b");

    // A source that cannot be read now (its volume not mounted, say) proves nothing yet; its copy
    // stays with its record until it can.
    ASSERT_TRUE(QDir(tree.path("source")).rename("Photos", "Photos elsewhere"));
    EXPECT_FALSE(WriterProcess::recordItem(copyInto("Photos 5"), killed.identity(), copied).isEmpty());
    folderItem("dest")->children(false);
    ASSERT_TRUE(proofsEnded());
    EXPECT_EQ(entriesOf("dest"), QStringList({"Photos 2", "Photos 3", "Photos 4", "Photos 5"}));
    ASSERT_TRUE(QDir(tree.path("source")).rename("Photos elsewhere", "Photos"));
    folderItem("dest")->children(false);
    ASSERT_TRUE(proofsEnded());
    EXPECT_EQ(entriesOf("dest"), QStringList({"Photos 2", "Photos 3", "Photos 4"}));

    // As the process ends it waits for every worker, and a proof reads whole files: a listing
    // then proves nothing, and the copy keeps its record for the next start.
    EXPECT_FALSE(WriterProcess::recordItem(copyInto("Photos 6"), killed.identity(), copied).isEmpty());
    WorkingItemRecords::shared().setSweepsEnded(true);
    const auto resume = qScopeGuard([] { WorkingItemRecords::shared().setSweepsEnded(false); });
    folderItem("dest")->children(false);
    ASSERT_TRUE(proofsEnded());
    EXPECT_EQ(tree.read("dest/Photos 6/album/b.jpg"), "photo b");
    WorkingItemRecords::shared().setSweepsEnded(false);
    folderItem("dest")->children(false);
    ASSERT_TRUE(proofsEnded());
    EXPECT_EQ(entriesOf("dest"), QStringList({"Photos 2", "Photos 3", "Photos 4"}));
}

// A listing never waits for the proof of a killed writer's folder, which reads a copy's files
// with its source's, or an extraction's with its archive's members: it lists the folder as it is,
// the leftover too, while the proof is held; the leftover goes once the proof runs. As the
// process ends, a proof ends where it is, and the leftover keeps its record for the next start.
TEST_F(FolderContentsTest, AListingDoesNotWaitForTheProofOfAKilledWritersFolder)
{
    WriterProcess killed;
    killed.end();
    tree.file("dest/mine.txt", "my notes");
    const auto recorded = [&](const QString &relative, const WorkingItemRecord &contents) {
        EXPECT_FALSE(WriterProcess::recordItem(tree.path(relative), killed.identity(), contents).isEmpty());
        return QFileInfo(relative).fileName();
    };
    struct Leftover
    {
        const char *what;
        std::function<QString()> make; // in dest, recorded: its name
    };
    const Leftover leftovers[] = {
        {"a killed copy's folder",
         [&] {
             tree.file("source/Photos/a.jpg", "photo a");
             tree.file("source/Photos/b.jpg", "photo b");
             tree.file("dest/Photos/a.jpg", "photo a");
             WorkingItemRecord copied;
             copied.copiedFrom = QFile::encodeName(tree.path("source/Photos"));
             return recorded("dest/Photos", copied);
         }},
        {"a killed extraction's working folder",
         [&] {
             const QString archive = tree.path("pack.zip");
             ZipWriter().add(ZipWriter::stored("pack/a.txt", "extracted")).add(ZipWriter::stored("b.txt", "b")).write(archive);
             WorkingItemRecord extracted;
             const UniqueFd archiveFd(::open(QFile::encodeName(archive).constData(), O_RDONLY | O_CLOEXEC));
             extracted.sourceArchive = WorkingItemRecord::describeArchive(archiveFd.get(), QFile::encodeName(archive));
             const QString folder = "dest/" + QString::fromLatin1(ArchiveWorkingName::forExtraction());
             tree.file(folder + "/pack/a.txt", "extracted");
             return recorded(folder, extracted);
         }},
    };
    for (const Leftover &leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        const QString name = leftover.make();
        const QString first = QDir(tree.path("dest/" + name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).value(0);
        const QString inLeftover = tree.path("dest/" + name + "/" + first);
        {
            WorkingItemRecords::shared().setSweepsEnded(true);
            const auto resume = qScopeGuard([] { WorkingItemRecords::shared().setSweepsEnded(false); });
            folderItem("dest")->children(true);
            ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
            EXPECT_TRUE(QFileInfo::exists(inLeftover)) << "a proof as the process ends";
        }

        std::atomic<bool> held = true;
        WorkingItemRecords::shared().setSweepStopHook([&held] {
            while (held)
                QThread::msleep(1);
            return false;
        });
        QFuture<QStringList> listing = QtConcurrent::run([this] { return namesOf(folderItem("dest")->children(true)); });
        const auto release = qScopeGuard([&] {
            held = false;
            listing.waitForFinished();
            QThreadPool::globalInstance()->waitForDone();
            WorkingItemRecords::shared().setSweepStopHook({});
        });
        ASSERT_TRUE(waitUntil([&] { return listing.isFinished(); }, 5000)) << "the listing waited for the proof";
        EXPECT_EQ(listing.result(), QStringList({name, "mine.txt"}));
        EXPECT_TRUE(QFileInfo::exists(inLeftover)) << "the proof is held";

        held = false;
        EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(tree.path("dest/" + name)); }));
        EXPECT_EQ(tree.read("dest/mine.txt"), "my notes");
    }
}

TEST_F(FolderContentsTest, ListingIsFlatAndCarriesAttributes)
{
    tree.file("sub/deep/inner.txt");
    tree.file("doc.pdf", "%PDF-1.4 twelve");
    const FileItemList items = folderItem()->children(false);
    ASSERT_EQ(namesOf(items), QStringList({"sub", "doc.pdf"}));
    EXPECT_TRUE(items[0]->isDirectory());
    EXPECT_EQ(items[1]->size(), 15);
    EXPECT_EQ(items[1]->fileType(), "application/pdf");
    EXPECT_EQ(items[1]->url(), QUrl::fromLocalFile(tree.path("doc.pdf")));
    EXPECT_EQ(*items[1], FileItem(QUrl::fromLocalFile(tree.path("doc.pdf"))));
}

TEST_F(FolderContentsTest, ALargeFolderIsReadAndSortedInPartsLikeASmallOne)
{
    // Large enough to be read and sorted on several threads: the parts must come together in
    // the one order, with every entry's attributes and type, as a short listing gets them.
    constexpr int count = 9000;
    QStringList expectedFiles;
    for (int i = count; i > 0; --i) {
        const QString name = i % 3 ? QStringLiteral("doc%1.pdf").arg(i) : QStringLiteral("Doc%1.txt").arg(i);
        if (i % 1000 == 0) {
            tree.folder(name);
            continue;
        }
        tree.file(name, i % 2 ? "odd" : "");
    }
    const FileItemList items = folderItem()->children(false);
    ASSERT_EQ(items.size(), count);
    const QStringList names = namesOf(items);
    // The folders first, by number; then the files by number, "doc" and "Doc" alike.
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(items[i]->isDirectory(), i < count / 1000) << qPrintable(names[i]);
    const auto number = [](const QString &name) { return name.mid(3, name.indexOf('.') - 3).toInt(); };
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (i != count / 1000) {
            EXPECT_LT(number(names[i - 1]), number(names[i])) << qPrintable(names[i - 1] + " " + names[i]);
        }
    }
    for (const FileItemPtr &item : items) {
        const int n = number(item->name());
        if (item->isDirectory()) {
            EXPECT_EQ(item->fileType(), "inode/directory");
            continue;
        }
        EXPECT_EQ(item->fileType(), n % 3 ? "application/pdf" : "text/plain") << qPrintable(item->name());
        EXPECT_EQ(item->size(), n % 2 ? 3 : 0) << qPrintable(item->name());
        EXPECT_EQ(item->url(), QUrl::fromLocalFile(tree.path(item->name())));
    }
}

TEST_F(FolderContentsTest, LinksInAListingAreResolved)
{
    tree.folder("target");
    tree.file("target/inside.txt");
    tree.symlink("chain1", "chain2");
    tree.symlink("chain2", "target");
    tree.symlink("loop1", "loop2");
    tree.symlink("loop2", "loop1");
    tree.symlink("dangling", "nothing-here");
    const FileItemList items = folderItem()->children(false);
    ASSERT_EQ(namesOf(items), QStringList({"chain1", "chain2", "target", "dangling", "loop1", "loop2"}));
    EXPECT_EQ(*items[0]->resolvedURL(), QUrl::fromLocalFile(tree.path("target")));
    for (int i = 3; i < 6; ++i)
        EXPECT_FALSE(items[i]->resolvedURL()) << items[i]->name().toStdString();
}

TEST_F(FolderContentsTest, AliasToFolderListsTheTarget)
{
    tree.file("target/one.txt");
    tree.symlink("alias", "target");
    const FileItemList items = folderItem("alias")->children(false);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->url(), QUrl::fromLocalFile(tree.path("target/one.txt")));
}

TEST_F(FolderContentsTest, NonFoldersHaveNoChildren)
{
    tree.file("plain.txt");
    EXPECT_TRUE(folderItem("plain.txt")->children(true).isEmpty());
}

TEST_F(FolderContentsTest, NonUtf8NamesAreListedWithTheirBytes)
{
    const QByteArray path = QFile::encodeName(tree.root()) + "/r\xe9sum\xe9.txt";
    const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const FileItemList items = folderItem()->children(false);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->path(), path);
    // The bytes reach the file system unchanged: the item can be read again by its URL.
    EXPECT_EQ(FileItem(items[0]->url()).fileType(), "text/plain");
    EXPECT_EQ(::access(items[0]->path().constData(), F_OK), 0);
}

TEST_F(FolderContentsTest, UnreadableFolderGivesEmptyListAndOneLogLine)
{
    tree.folder("vanishing");
    const FileItemPtr item = folderItem("vanishing");
    ASSERT_TRUE(QDir(tree.path("vanishing")).removeRecursively());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(item->children(true).isEmpty());
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.rfind("Error reading directory: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
}

// A folder that can be read but not searched lists its names, but nothing about them: their
// sizes are unknown, never those of empty files.
TEST_F(FolderContentsTest, EntriesWhoseAttributesCannotBeReadHaveNoKnownSize)
{
    tree.file("open/full.txt", "twelve bytes");
    tree.file("listOnly/hidden size.txt", "twelve bytes");
    openTraversal(tree.path("listOnly"));
    ::chmod(QFile::encodeName(tree.path("listOnly")).constData(), 0444);
    FileItemList open, listOnly;
    {
        UnprivilegedScope unprivileged;
        if (::access(QFile::encodeName(tree.path("listOnly/hidden size.txt")).constData(), F_OK) == 0)
            GTEST_SKIP() << "permissions are not enforced for this user";
        open = folderItem("open")->children(false);
        listOnly = listingOf(QUrl::fromLocalFile(tree.path("listOnly"))).run();
    }
    ::chmod(QFile::encodeName(tree.path("listOnly")).constData(), 0755);
    ASSERT_EQ(namesOf(open), QStringList{"full.txt"});
    EXPECT_TRUE(open.first()->isSizeKnown());
    EXPECT_EQ(open.first()->size(), 12);
    ASSERT_EQ(namesOf(listOnly), QStringList{"hidden size.txt"});
    EXPECT_FALSE(listOnly.first()->isSizeKnown());
}

// Like a home folder of mode 0711 holding a readable folder (~/public_html and the like).
TEST_F(FolderContentsTest, AFolderInsideAParentThatCanOnlyBeEnteredIsListed)
{
    tree.file("home/public/page.html");
    openTraversal(tree.path("home/public"));
    // Search but no read right for everyone, the owner of the test folders included.
    ::chmod(QFile::encodeName(tree.path("home")).constData(), 0111);
    const QUrl folder = QUrl::fromLocalFile(tree.path("home/public"));

    FileItemList items;
    bool isFolder = false;
    testing::internal::CaptureStderr();
    {
        UnprivilegedScope unprivileged;
        if (::access(QFile::encodeName(tree.path("home")).constData(), R_OK) == 0) {
            testing::internal::GetCapturedStderr();
            GTEST_SKIP() << "permissions are not enforced for this user";
        }
        isFolder = FileItem(folder).isNavigableFolder();
        items = listingOf(folder).run();
    }
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(isFolder);
    EXPECT_EQ(namesOf(items), QStringList({"page.html"}));
    EXPECT_EQ(output, "");
}

TEST_F(FolderContentsTest, AListingOfAFolderThatCannotBeReachedSaysWhy)
{
    tree.file("closed/inner/file.txt");
    openTraversal(tree.path("closed/inner"));
    ::chmod(QFile::encodeName(tree.path("closed")).constData(), 0);
    const QUrl folder = QUrl::fromLocalFile(tree.path("closed/inner"));

    FileItemList items{FileItem::make(folder)};
    testing::internal::CaptureStderr();
    {
        UnprivilegedScope unprivileged;
        if (::access(QFile::encodeName(tree.path("closed/inner")).constData(), F_OK) == 0) {
            testing::internal::GetCapturedStderr();
            GTEST_SKIP() << "permissions are not enforced for this user";
        }
        items = listingOf(folder).run();
    }
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(output, "Error reading directory: " + std::string(std::strerror(EACCES)) + "\n");
}

TEST_F(FolderContentsTest, ClearingTheCacheEmptiesEveryLevel)
{
    tree.file("one/two/three/leaf.txt");
    const FileItemPtr root = folderItem();
    root->setCachedChildren(root->children(false));
    const FileItemPtr one = root->cachedChildren()->first();
    one->setCachedChildren(one->children(false));
    const FileItemPtr two = one->cachedChildren()->first();
    two->setCachedChildren(two->children(false));
    root->clearCachedChildren();
    EXPECT_FALSE(root->cachedChildren());
    EXPECT_FALSE(one->cachedChildren());
    EXPECT_FALSE(two->cachedChildren());
}

TEST_F(FolderContentsTest, ScratchNamesAreListedWhileNoCompressionRuns)
{
    tree.file("ziAB12cd");
    tree.file("zi1234567");
    EXPECT_EQ(namesOf(folderItem()->children(false)), QStringList({"zi1234567", "ziAB12cd"}));
}

TEST_F(FolderContentsTest, ScratchNameIsHiddenOnlyWhileACompressionWritesBesideIt)
{
    tree.file("ziAB12cd");
    tree.file("notes.txt");
    auto &tracker = FileOperationProgressTracker::shared();
    auto compression = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Compress"), true, Progress::create(10, Progress::Unit::Bytes),
        {QUrl::fromLocalFile(tree.path("notes.txt"))}, {QStringLiteral("notes.txt")},
        QStringLiteral("notes.zip"), QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt});
    tracker.registerOperation(compression);
    tracker.registerDestination(QFile::encodeName(tree.path("ziAB12cd")), compression->id, 10, false,
                                QFile::encodeName(tree.path("notes.zip")));

    EXPECT_EQ(namesOf(folderItem()->children(false)), QStringList({"notes.txt"}));

    tracker.completeOperation(compression->id, 1, false, QDateTime::currentDateTimeUtc(), {}, {});
    EXPECT_EQ(namesOf(folderItem()->children(false)), QStringList({"notes.txt", "ziAB12cd"}));
}

TEST_F(FolderContentsTest, ListingAndSortingRunOnAWorker)
{
    for (int i = 0; i < 30; ++i)
        tree.file(QString("item%1").arg(i));
    const QUrl url = QUrl::fromLocalFile(tree.root());
    const FileItemList items = QtConcurrent::run([url] { return FileItem(url).children(false); }).result();
    ASSERT_EQ(items.size(), 30);
    EXPECT_EQ(items[2]->name(), "item2");
    EXPECT_EQ(items[10]->name(), "item10");
}

TEST(VolumeItemsTest, StartupDiskComesFirstAndOnce)
{
    const FileItemList volumes = FileItem::volumeItems();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first()->url(), QUrl::fromLocalFile("/"));
    EXPECT_FALSE(volumes.first()->isHidden());
    EXPECT_FALSE(volumes.first()->name().isEmpty());
    int roots = 0;
    for (const FileItemPtr &item : volumes)
        roots += FilePath::standardized(item->path()) == "/";
    EXPECT_EQ(roots, 1);
}

} // namespace
