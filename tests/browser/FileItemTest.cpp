#include "browser/FileItem.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Trash.h"

#include "support/TempTree.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QtConcurrent>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QUrl urlOf(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

class FileItemTest : public ::testing::Test
{
protected:
    TempTree tree;
};

TEST_F(FileItemTest, PlainFileCarriesItsAttributes)
{
    const QDateTime modified(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC);
    const QString path = tree.file("notes.txt", "hello");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    FileItem item(urlOf(path));
    EXPECT_EQ(item.name(), "notes.txt");
    EXPECT_EQ(item.size(), 5);
    ASSERT_TRUE(item.modificationDate());
    EXPECT_EQ(*item.modificationDate(), modified);
    EXPECT_EQ(item.fileType(), "text/plain");
    EXPECT_FALSE(item.isDirectory() || item.isPackage() || item.isAlias() || item.isHidden());
    EXPECT_FALSE(item.isInProgress());
    EXPECT_EQ(item.kindDescription(), QMimeDatabase().mimeTypeForName("text/plain").comment());
}

TEST_F(FileItemTest, FolderHasNoSizeAndTheFolderKind)
{
    tree.file("box.old/inside", "12345");
    FileItem item(urlOf(tree.path("box.old")));
    EXPECT_TRUE(item.isDirectory());
    EXPECT_TRUE(item.isNavigableFolder());
    EXPECT_EQ(item.size(), 0);
    EXPECT_EQ(item.fileType(), "inode/directory");
    EXPECT_EQ(item.kindDescription(), L10n::text("file.type.folder"));
}

TEST_F(FileItemTest, FileWithoutExtensionIsNeverCalledFolder)
{
    FileItem item(urlOf(tree.file("blob", "\x01\x02")));
    EXPECT_FALSE(item.isDirectory());
    EXPECT_NE(item.kindDescription(), L10n::text("file.type.folder"));
    EXPECT_FALSE(item.kindDescription().isEmpty());
}

TEST_F(FileItemTest, PackageFolderIsNotNavigable)
{
    tree.file("Tool.app/Contents/Info.plist");
    tree.folder("Notes.RTFD");
    FileItem app(urlOf(tree.path("Tool.app")));
    FileItem rtfd(urlOf(tree.path("Notes.RTFD")));
    for (const FileItem *item : {&app, &rtfd}) {
        EXPECT_TRUE(item->isDirectory());
        EXPECT_TRUE(item->isPackage());
        EXPECT_FALSE(item->isNavigableFolder());
        EXPECT_TRUE(item->children(true).isEmpty());
    }
}

TEST_F(FileItemTest, EntryThatCannotBeReadGetsTheDefaults)
{
    FileItem item(urlOf(tree.path("gone.pdf")));
    EXPECT_EQ(item.fileType(), "application/octet-stream");
    EXPECT_EQ(item.size(), 0);
    EXPECT_FALSE(item.modificationDate() || item.creationDate());
    EXPECT_FALSE(item.isDirectory() || item.isPackage() || item.isAlias() || item.isHidden());
    EXPECT_EQ(item.name(), "gone.pdf");
}

TEST_F(FileItemTest, HiddenByLeadingDotOrByTheHiddenFile)
{
    tree.file(".profile");
    tree.file("listed.txt");
    tree.file("shown.txt");
    tree.file(".hidden", "listed.txt\nmissing.txt\n");
    EXPECT_TRUE(FileItem(urlOf(tree.path(".profile"))).isHidden());
    EXPECT_TRUE(FileItem(urlOf(tree.path("listed.txt"))).isHidden());
    EXPECT_FALSE(FileItem(urlOf(tree.path("shown.txt"))).isHidden());
}

TEST_F(FileItemTest, SymlinkToFolderIsANavigableAlias)
{
    tree.folder("real/inner");
    tree.symlink("link", tree.path("real/inner/../"));
    FileItem item(urlOf(tree.path("link")));
    EXPECT_TRUE(item.isAlias());
    EXPECT_FALSE(item.isDirectory());
    ASSERT_TRUE(item.resolvedURL());
    EXPECT_EQ(*item.resolvedURL(), urlOf(tree.path("real")));
    EXPECT_TRUE(item.resolvedTargetIsDirectory());
    EXPECT_TRUE(item.isNavigableFolder());
}

TEST_F(FileItemTest, SymlinkToPackageIsNotNavigable)
{
    tree.folder("Tool.app");
    tree.symlink("tool", "Tool.app");
    FileItem item(urlOf(tree.path("tool")));
    EXPECT_TRUE(item.resolvedTargetIsPackage());
    EXPECT_TRUE(item.resolvedTargetIsDirectory());
    EXPECT_FALSE(item.isNavigableFolder());
    EXPECT_TRUE(item.children(true).isEmpty());
}

TEST_F(FileItemTest, RelativeChainResolvesToItsEnd)
{
    tree.file("docs/end.txt");
    tree.symlink("docs/hop2", "end.txt");
    tree.symlink("hop1", "docs/hop2");
    FileItem item(urlOf(tree.path("hop1")));
    ASSERT_TRUE(item.resolvedURL());
    EXPECT_EQ(*item.resolvedURL(), urlOf(tree.path("docs/end.txt")));
    EXPECT_FALSE(item.resolvedTargetIsDirectory());
}

TEST_F(FileItemTest, LinkTargetsResolveAsTheFileSystemDoes)
{
    tree.folder("real/sub");
    tree.folder("real/other");
    tree.folder("other"); // where ".." after the linked folder would land if taken as text
    tree.symlink("linked", tree.path("real/sub"));
    tree.symlink("real/sub/up", "../other");
    tree.symlink("real/sub/hop", "up");
    tree.symlink("absolute", tree.path("linked") + "/../other");
    const QString real = QFileInfo(tree.path("real")).canonicalFilePath();
    const struct
    {
        const char *link;
        QString target;
    } cases[] = {
        {"linked/up", real + "/other"},
        {"linked/hop", real + "/other"},
        {"absolute", real + "/other"},
        {"real/sub/up", real + "/other"},
    };
    for (const auto &c : cases) {
        FileItem item(urlOf(tree.path(c.link)));
        ASSERT_TRUE(item.resolvedURL()) << c.link;
        EXPECT_EQ(*item.resolvedURL(), urlOf(c.target)) << c.link;
        EXPECT_TRUE(item.isNavigableFolder()) << c.link;
    }
}

TEST_F(FileItemTest, UnresolvableLinksHaveNoTarget)
{
    tree.symlink("dangling", "nowhere");
    tree.symlink("loopA", "loopB");
    tree.symlink("loopB", "loopA");
    tree.symlink("self", "self");
    for (const char *name : {"dangling", "loopA", "self"}) {
        FileItem item(urlOf(tree.path(name)));
        EXPECT_TRUE(item.isAlias()) << name;
        EXPECT_FALSE(item.resolvedURL()) << name;
        EXPECT_FALSE(item.resolvedTargetIsDirectory() || item.resolvedTargetIsPackage()) << name;
        EXPECT_FALSE(item.isNavigableFolder()) << name;
    }
}

TEST_F(FileItemTest, ChainLengthIsBounded)
{
    tree.folder("target");
    // link0 -> target, linkN -> link(N-1): linkN is a chain of N+1 links.
    tree.symlink("link0", "target");
    for (int i = 1; i < 16; ++i)
        tree.symlink(QString("link%1").arg(i), QString("link%1").arg(i - 1));
    EXPECT_TRUE(FileItem::resolveAliasTarget(urlOf(tree.path("link14")), 16)); // 15 links
    EXPECT_FALSE(FileItem::resolveAliasTarget(urlOf(tree.path("link15")), 16)); // 16 links
    EXPECT_TRUE(FileItem(urlOf(tree.path("link14"))).isNavigableFolder());
    EXPECT_FALSE(FileItem(urlOf(tree.path("link15"))).resolvedURL());
}

TEST_F(FileItemTest, EqualityFollowsTheUrlAsGiven)
{
    tree.folder("dir");
    FileItem a(urlOf(tree.path("dir")));
    FileItem b(urlOf(tree.path("dir")));
    FileItem slashed(QUrl::fromLocalFile(tree.path("dir") + "/"));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a == slashed);
}

TEST_F(FileItemTest, PlaceholdersStandForUnfinishedTargets)
{
    const auto folder = FileItem::makeInProgressPlaceholder(urlOf("/nowhere/Copied Folder"), true);
    const auto archive = FileItem::makeInProgressPlaceholder(urlOf("/nowhere/Archive.zip"), false);
    EXPECT_EQ(folder->fileType(), "inode/directory");
    EXPECT_EQ(archive->fileType(), "application/zip");
    EXPECT_EQ(folder->name(), "Copied Folder");
    EXPECT_EQ(archive->name(), "Archive.zip");
    EXPECT_TRUE(folder->isInProgress() && archive->isInProgress());
    EXPECT_TRUE(folder->isDirectory());
    EXPECT_EQ(archive->size(), 0);
}

TEST_F(FileItemTest, NonUtf8NameKeepsItsBytes)
{
    const QByteArray path = QFile::encodeName(tree.root()) + "/caf\xe9.txt";
    const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    FileItem item(FilePath::toUrl(path));
    EXPECT_EQ(item.path(), path);
    EXPECT_EQ(item.size(), 3);
    EXPECT_EQ(item.fileType(), "text/plain");
    EXPECT_TRUE(item.name().contains(QChar(0xFFFD)));
}

TEST_F(FileItemTest, NameIsThePathsLastComponentUnlessAnotherIsGiven)
{
    // Listed items keep their name only inside their path.
    tree.folder("dir");
    const QByteArray odd = QFile::encodeName(tree.path("dir")) + "/caf\xe9 100%.txt";
    const int fd = ::open(odd.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    tree.file("dir/plain name.txt", "");
    const FileItemList children = FileItem(urlOf(tree.path("dir"))).children(false);
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->path(), odd);
    EXPECT_EQ(children[0]->name(), QString::fromUtf8("caf\xe9 100%.txt"));
    EXPECT_TRUE(children[0]->name().contains(QChar(0xFFFD)));
    EXPECT_EQ(children[1]->name(), "plain name.txt");

    struct Case
    {
        FileItem item;
        QString name;
    };
    const QString trashFiles = Trash::homeFilesFolder();
    const Case cases[] = {
        {FileItem(urlOf("/")), "/"},
        {FileItem(QUrl::fromLocalFile(tree.path("dir") + "//")), "dir"},
        {FileItem(urlOf(tree.path("dir")), QStringLiteral("Data Volume")), "Data Volume"},
        {FileItem(urlOf(tree.path("dir")), QStringLiteral("dir")), "dir"},
        {FileItem(urlOf(trashFiles)), L10n::text(QStringLiteral("sidebar.system.trash"))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.item.name(), c.name) << c.item.path().toStdString();
        EXPECT_EQ(FileItem(c.item).name(), c.name) << "copied: " << c.item.path().toStdString();
    }
}

TEST_F(FileItemTest, CreationDateOnlyWhereTheFileSystemKeepsIt)
{
    const QString path = tree.file("born.txt");
    struct statx st {};
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st), 0);
    FileItem item(urlOf(path));
    EXPECT_EQ(item.creationDate().has_value(), bool(st.stx_mask & STATX_BTIME));
}

TEST(FileItemDateTest, DatesUseTheMediumStyle)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime noon(QDate(2025, 12, 24), QTime(12, 0), Qt::LocalTime);
    EXPECT_TRUE(FileItem::modificationDateText(noon).startsWith(QStringLiteral("Dec 24, 2025")))
        << FileItem::modificationDateText(noon).toStdString();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_TRUE(FileItem::modificationDateText(noon).startsWith(QStringLiteral("2025/12/24")))
        << FileItem::modificationDateText(noon).toStdString();
}

TEST(FileItemDateTest, DateTextIsSafeOnAnyThread)
{
    const QDateTime date(QDate(2025, 12, 24), QTime(18, 5), Qt::UTC);
    const QString here = FileItem::modificationDateText(date);
    const QString there = QtConcurrent::run([&] { return FileItem::modificationDateText(date); }).result();
    EXPECT_FALSE(here.isEmpty());
    EXPECT_EQ(here, there);
}

} // namespace
