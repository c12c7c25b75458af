#include "platform/Trash.h"

#include "support/DeclaredVolumeTop.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <optional>
#include <chrono>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QString uid()
{
    return QString::number(::getuid());
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString infoPathOf(const QString &stored)
{
    const QFileInfo info(stored);
    return QFileInfo(info.path()).path() + QStringLiteral("/info/") + info.fileName()
        + QStringLiteral(".trashinfo");
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(TrashTest, FileOnTheHomeVolumeGoesToTheHomeTrashWithItsInfo)
{
    TempTree tree;
    const QString original = tree.file(QStringLiteral("Docs/Report 100% 資料.txt"), "data");

    const Trash::Outcome outcome = Trash::moveToTrash(QFile::encodeName(original));

    ASSERT_TRUE(outcome.trashedPath.has_value()) << outcome.errorDescription().toStdString();
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_EQ(QFileInfo(*outcome.trashedPath).path(), Trash::homeFilesFolder());
    EXPECT_EQ(readAll(*outcome.trashedPath), QByteArray("data"));
    const QByteArray info = readAll(infoPathOf(*outcome.trashedPath));
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=/")) << info.constData();
    EXPECT_TRUE(info.contains("Report%20100%25%20%E8%B3%87%E6%96%99.txt")) << info.constData();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n"))
                    .match(QString::fromUtf8(info))
                    .hasMatch())
        << info.constData();
    EXPECT_EQ(QFile::decodeName(Trash::originalPathFor(QFile::encodeName(*outcome.trashedPath))), original);
}

// Qt 6.4's own trash moves the item into ./files when the data home does not exist yet; ours
// creates the home trash where it belongs.
TEST(TrashTest, FreshDataHomeGetsItsTrashCreatedInPlace)
{
    TempTree tree;
    // A data home of this case's own, which goes with it; the program's own comes back after it.
    const QString freshDataHome = tree.path(QStringLiteral("fresh/data"));
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    qputenv("XDG_DATA_HOME", QFile::encodeName(freshDataHome));
    const QString workingFolder = tree.folder(QStringLiteral("cwd"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingFolder));
    const QString original = tree.file(QStringLiteral("note.txt"), "x");

    const Trash::Outcome outcome = Trash::moveToTrash(QFile::encodeName(original));
    QDir::setCurrent(previous);

    ASSERT_TRUE(outcome.trashedPath.has_value()) << outcome.errorDescription().toStdString();
    EXPECT_EQ(*outcome.trashedPath, freshDataHome + QStringLiteral("/Trash/files/note.txt"));
    EXPECT_TRUE(QFileInfo::exists(freshDataHome + QStringLiteral("/Trash/info/note.txt.trashinfo")));
    EXPECT_FALSE(QFileInfo::exists(workingFolder + QStringLiteral("/files")));
    EXPECT_FALSE(QFileInfo::exists(workingFolder + QStringLiteral("/info")));
    EXPECT_EQ(modeOf(freshDataHome + QStringLiteral("/Trash")), mode_t(0700));
}

TEST(TrashTest, EqualNamesAndOrphansNeverReplaceWhatIsInTheTrash)
{
    TempTree tree;
    const QString first = tree.file(QStringLiteral("a/report.pdf"), "first");
    const QString second = tree.file(QStringLiteral("b/report.pdf"), "second");
    // An entry in files/ without its info must not be replaced either.
    QDir().mkpath(Trash::homeFilesFolder());
    QDir().mkpath(Trash::homeTrashFolder() + QStringLiteral("/info"));
    QFile orphan(Trash::homeFilesFolder() + QStringLiteral("/report.2.pdf"));
    ASSERT_TRUE(orphan.open(QIODevice::WriteOnly));
    orphan.write("orphan");
    orphan.close();

    const Trash::Outcome one = Trash::moveToTrash(QFile::encodeName(first));
    const Trash::Outcome two = Trash::moveToTrash(QFile::encodeName(second));

    ASSERT_TRUE(one.trashedPath.has_value() && two.trashedPath.has_value());
    EXPECT_EQ(QFileInfo(*one.trashedPath).fileName(), QStringLiteral("report.pdf"));
    EXPECT_EQ(QFileInfo(*two.trashedPath).fileName(), QStringLiteral("report.3.pdf"));
    EXPECT_EQ(readAll(Trash::homeFilesFolder() + QStringLiteral("/report.2.pdf")), QByteArray("orphan"));
    EXPECT_FALSE(QFileInfo::exists(Trash::homeTrashFolder() + QStringLiteral("/info/report.2.pdf.trashinfo")));
    EXPECT_EQ(QFile::decodeName(Trash::originalPathFor(QFile::encodeName(*two.trashedPath))), second);

    EXPECT_TRUE(Trash::restore(QFile::encodeName(*one.trashedPath), QFile::encodeName(first), one.identity) == 0);
    EXPECT_TRUE(Trash::restore(QFile::encodeName(*two.trashedPath), QFile::encodeName(second), two.identity) == 0);
    EXPECT_EQ(readAll(first), QByteArray("first"));
    EXPECT_EQ(readAll(second), QByteArray("second"));
}

// Another program writes an item's record first and then moves the item in. A sweep of records
// left without their item that looks at the record while the item moves keeps it: the place the
// record names is looked at before files/, so the item is found in one or the other.
TEST(TrashTest, ARecordWhoseItemMovesInDuringTheSweepStays)
{
    ASSERT_TRUE(Trash::ensureHomeTrash());
    const QString trash = Trash::homeTrashFolder();
    // Beside the Trash, so that the item moves in by a rename.
    const QString place = QFileInfo(trash).path() + QStringLiteral("/arriving");
    const auto cleanUp = qScopeGuard([&] {
        QDir(place).removeRecursively();
        QFile::remove(trash + QStringLiteral("/files/Big tree"));
        QFile::remove(trash + QStringLiteral("/info/Big tree.trashinfo"));
    });
    ASSERT_TRUE(QDir().mkpath(place + QStringLiteral("/there")) && QDir().mkpath(place + QStringLiteral("/x")));
    const QString item = place + QStringLiteral("/there/Big tree");
    QFile file(item);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The record names the item's place through a chain of links that takes a while to follow,
    // so that the item moves in while the sweep looks for it there.
    constexpr int links = 30;
    for (int i = 0; i < links; ++i) {
        const QString next = i + 1 < links ? QStringLiteral("L%1").arg(i + 1) : QStringLiteral("there");
        const QByteArray target = QByteArray("x/../").repeated(800) + next.toUtf8();
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(place + QStringLiteral("/L%1").arg(i)).constData()), 0);
    }
    const QString record = trash + QStringLiteral("/info/Big tree.trashinfo");
    QFile info(record);
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("[Trash Info]\nPath=" + Trash::encodePath(QFile::encodeName(place + QStringLiteral("/L0/Big tree")))
               + "\nDeletionDate=2026-01-01T10:00:00\n");
    info.close();

    // The other program moves the item in as soon as the sweep opens the record.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    const auto closeWatch = qScopeGuard([&] { ::close(watch); });
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(trash + QStringLiteral("/info")).constData(), IN_OPEN), 0);
    std::atomic_bool moved = false;
    std::thread mover([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        alignas(inotify_event) char buffer[4096];
        while (!moved && std::chrono::steady_clock::now() < deadline) {
            const ssize_t length = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QByteArray(event->name) == "Big tree.trashinfo")
                    moved = ::rename(QFile::encodeName(item).constData(),
                                     QFile::encodeName(trash + QStringLiteral("/files/Big tree")).constData())
                            == 0;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    });

    Trash::removeOrphanRecords(QDateTime::currentDateTime().addDays(1));
    mover.join();

    ASSERT_TRUE(moved);
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/Big tree")));
    EXPECT_TRUE(QFileInfo::exists(record)) << "the item in the Trash keeps its record";
}

TEST(TrashTest, RestoreRemovesTheInfoAndRefusesATakenName)
{
    TempTree tree;
    const QString original = tree.file(QStringLiteral("keep.txt"), "trashed");
    const Trash::Outcome trashed = Trash::moveToTrash(QFile::encodeName(original));
    ASSERT_TRUE(trashed.trashedPath.has_value());
    tree.file(QStringLiteral("keep.txt"), "new since");

    const int refused = Trash::restore(QFile::encodeName(*trashed.trashedPath), QFile::encodeName(original), trashed.identity);

    EXPECT_EQ(refused, EEXIST);
    EXPECT_EQ(readAll(original), QByteArray("new since"));
    EXPECT_EQ(readAll(*trashed.trashedPath), QByteArray("trashed"));
    EXPECT_TRUE(QFileInfo::exists(infoPathOf(*trashed.trashedPath)));

    ASSERT_TRUE(QFile::remove(original));
    EXPECT_TRUE(Trash::restore(QFile::encodeName(*trashed.trashedPath), QFile::encodeName(original), trashed.identity) == 0);
    EXPECT_EQ(readAll(original), QByteArray("trashed"));
    EXPECT_FALSE(QFileInfo::exists(infoPathOf(*trashed.trashedPath)));
}

// The Trash emptied, then another item of the same name trashed from elsewhere: the restore of
// the first item finds that one under its name and leaves it, with its record, where it is. An
// item whose record is not its own any more (its inode number taken again) is refused too.
TEST(TrashTest, RestoreBringsBackOnlyTheVeryItemThatWasTrashed)
{
    TempTree tree;
    const QString first = tree.file(QStringLiteral("a/report.pdf"), "first");
    const Trash::Outcome one = Trash::moveToTrash(QFile::encodeName(first));
    ASSERT_TRUE(one.trashedPath.has_value());
    EXPECT_EQ(one.identity.infoPath, QFile::encodeName(infoPathOf(*one.trashedPath)));
    EXPECT_TRUE(Trash::holds(QFile::encodeName(*one.trashedPath), one.identity));

    // Emptied: the item and its record go.
    ASSERT_TRUE(QFile::remove(*one.trashedPath));
    ASSERT_TRUE(QFile::remove(infoPathOf(*one.trashedPath)));
    EXPECT_EQ(Trash::restore(QFile::encodeName(*one.trashedPath), QFile::encodeName(first), one.identity), Trash::notInTrash);

    const QString second = tree.file(QStringLiteral("b/report.pdf"), "second");
    const Trash::Outcome two = Trash::moveToTrash(QFile::encodeName(second));
    ASSERT_TRUE(two.trashedPath.has_value());
    ASSERT_EQ(*two.trashedPath, *one.trashedPath) << "the same name in the Trash";

    EXPECT_FALSE(Trash::holds(QFile::encodeName(*one.trashedPath), one.identity));
    EXPECT_EQ(Trash::restore(QFile::encodeName(*one.trashedPath), QFile::encodeName(first), one.identity), Trash::notInTrash);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(readAll(*two.trashedPath), QByteArray("second"));
    EXPECT_EQ(QFile::decodeName(Trash::originalPathFor(QFile::encodeName(*two.trashedPath))), second);

    // The same item with a record that names another place.
    Trash::Identity reused = two.identity;
    reused.storedPath = Trash::encodePath(QFile::encodeName(first));
    EXPECT_EQ(Trash::restore(QFile::encodeName(*two.trashedPath), QFile::encodeName(first), reused), Trash::notInTrash);
    EXPECT_EQ(Trash::restore(QFile::encodeName(*two.trashedPath), QFile::encodeName(first), {}), Trash::notInTrash);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(infoPathOf(*two.trashedPath)));

    EXPECT_EQ(Trash::restore(QFile::encodeName(*two.trashedPath), QFile::encodeName(second), two.identity), 0);
    EXPECT_EQ(readAll(second), QByteArray("second"));
    EXPECT_FALSE(QFileInfo::exists(infoPathOf(*two.trashedPath)));
}

// On FAT, exFAT and FUSE an item may get a new inode number while it lies in the Trash (the
// kernel forgot it); there the item is known by its device and its own record, and Undo still
// brings it back. Elsewhere the inode must match too.
TEST(TrashTest, AnItemWhoseFileSystemRenumbersItIsKnownByItsRecord)
{
    struct Case
    {
        long type;
        bool keeps;
    };
    const Case cases[] = {{0xEF53, true},     {0x9123683E, true}, {0x58465342, true}, {0x01021994, true},
                          {0x4d44, false},    {0x2011BAB0, false}, {0x65735546, false}};
    for (const Case &c : cases)
        EXPECT_EQ(Trash::keepsInodeNumbers(c.type), c.keeps) << std::hex << c.type;

    TempTree tree;
    const QString original = tree.file(QStringLiteral("card/DCIM.jpg"), "photo");
    const Trash::Outcome trashed = Trash::moveToTrash(QFile::encodeName(original));
    ASSERT_TRUE(trashed.trashedPath.has_value());
    EXPECT_TRUE(trashed.identity.inodeIsStable) << "the test folders are on a disk that keeps inode numbers";

    Trash::Identity renumbered = trashed.identity;
    renumbered.inode += 1;
    const QByteArray at = QFile::encodeName(*trashed.trashedPath);
    EXPECT_FALSE(Trash::holds(at, renumbered));
    renumbered.inodeIsStable = false;
    EXPECT_TRUE(Trash::holds(at, renumbered));
    Trash::Identity otherRecord = renumbered;
    otherRecord.storedPath = Trash::encodePath(QFile::encodeName(tree.path(QStringLiteral("elsewhere.jpg"))));
    EXPECT_FALSE(Trash::holds(at, otherRecord));
    Trash::Identity otherDevice = renumbered;
    otherDevice.device += 1;
    EXPECT_FALSE(Trash::holds(at, otherDevice));
    // The Trash emptied and an item from the same place trashed under the same name: the same
    // device, record name and Path, but a later DeletionDate.
    {
        QFile record(infoPathOf(*trashed.trashedPath));
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QByteArray contents = record.readAll();
        record.close();
        ASSERT_TRUE(contents.contains("DeletionDate=" + renumbered.deletionDate));
        QByteArray newer = contents;
        newer.replace("DeletionDate=" + renumbered.deletionDate, "DeletionDate=2999-01-01T00:00:00");
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write(newer);
        record.close();
        EXPECT_FALSE(Trash::holds(at, renumbered)) << "a newer item's record";
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write(contents);
    }

    EXPECT_EQ(Trash::restore(at, QFile::encodeName(original), renumbered), 0);
    EXPECT_EQ(readAll(original), QByteArray("photo"));
    EXPECT_FALSE(QFileInfo::exists(infoPathOf(*trashed.trashedPath)));
}

TEST(TrashTest, LinksAndFoldersAreMovedAsTheyAre)
{
    TempTree tree;
    const QString target = tree.file(QStringLiteral("target.txt"), "target");
    const QString link = tree.symlink(QStringLiteral("link"), target);
    const QString folder = tree.folder(QStringLiteral("Photos"));
    tree.file(QStringLiteral("Photos/inner/one.jpg"), "1");

    const Trash::Outcome linkOutcome = Trash::moveToTrash(QFile::encodeName(link));
    const Trash::Outcome folderOutcome = Trash::moveToTrash(QFile::encodeName(folder));

    ASSERT_TRUE(linkOutcome.trashedPath.has_value() && folderOutcome.trashedPath.has_value());
    EXPECT_TRUE(QFileInfo(*linkOutcome.trashedPath).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("target"));
    EXPECT_EQ(readAll(*folderOutcome.trashedPath + QStringLiteral("/inner/one.jpg")), QByteArray("1"));
}

TEST(TrashTest, MissingItemIsAnError)
{
    TempTree tree;
    const Trash::Outcome outcome = Trash::moveToTrash(QFile::encodeName(tree.path(QStringLiteral("gone"))));
    EXPECT_FALSE(outcome.trashedPath.has_value());
    EXPECT_EQ(outcome.errorNumber, ENOENT);
    EXPECT_FALSE(outcome.noTrashOnVolume);
    EXPECT_FALSE(outcome.errorDescription().isEmpty());
}

TEST(TrashTest, InfoPathIsFoundOnlyInsideTrashFolders)
{
    TempTree tree;
    const Trash::Outcome trashed = Trash::moveToTrash(QFile::encodeName(tree.file(QStringLiteral("x"), "x")));
    ASSERT_TRUE(trashed.trashedPath.has_value());
    EXPECT_EQ(QFile::decodeName(Trash::infoPathFor(QFile::encodeName(*trashed.trashedPath))), infoPathOf(*trashed.trashedPath));
    // A look-alike layout outside any trash is not a trash.
    tree.file(QStringLiteral("Project/files/y"), "y");
    tree.file(QStringLiteral("Project/info/y.trashinfo"), "[Trash Info]\n");
    EXPECT_TRUE(QFile::decodeName(Trash::infoPathFor(QFile::encodeName(tree.path(QStringLiteral("Project/files/y"))))).isEmpty());
}

// A trash folder is told by where it really is, never by its name alone: the home trash, also
// through a link, or a volume's trash at the top of its volume (here a tree the Trash's mount
// table lists). A folder of such a name anywhere else (a copied backup of a drive, a tree no
// table lists), in a .Trash that is not sticky or is a link, or one that is no folder, is an
// ordinary folder, and nothing in it lies in a Trash.
TEST(TrashTest, OnlyATrashAtTheTopOfItsVolumeIsATrash)
{
    const QString own = QStringLiteral(".Trash-") + uid();
    const QString shared = QStringLiteral(".Trash/") + uid();
    const auto sticky = [](const QString &folder, mode_t mode) {
        return ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
    };
    struct Row
    {
        const char *label;
        bool declaredTop;
        std::function<QString(TempTree &)> make; // the folder asked about
        bool isTrash;
    };
    const Row rows[] = {
        {"its own trash at the top", true, [&](TempTree &t) { return t.folder(own); }, true},
        {"its own trash one folder down", true, [&](TempTree &t) { return t.folder(QStringLiteral("backup/") + own); }, false},
        {"its own trash in a tree no table lists", false, [&](TempTree &t) { return t.folder(own); }, false},
        {"its own trash a file", true, [&](TempTree &t) { return t.file(own, "x"); }, false},
        {"the shared trash's folder in a sticky .Trash", true,
         [&](TempTree &t) {
             const QString folder = t.folder(shared);
             return sticky(t.path(QStringLiteral(".Trash")), 01777) ? folder : QString();
         },
         true},
        {"the shared trash's folder in a .Trash that is not sticky", true,
         [&](TempTree &t) {
             const QString folder = t.folder(shared);
             return sticky(t.path(QStringLiteral(".Trash")), 0777) ? folder : QString();
         },
         false},
        {"the shared trash's folder through a .Trash that is a link", true,
         [&](TempTree &t) {
             t.folder(QStringLiteral("elsewhere/") + uid());
             t.symlink(QStringLiteral(".Trash"), t.path(QStringLiteral("elsewhere")));
             return sticky(t.path(QStringLiteral("elsewhere")), 01777) ? t.path(shared) : QString();
         },
         false},
        {"the home trash through a link", false,
         [&](TempTree &t) {
             return Trash::ensureHomeTrash() ? t.symlink(QStringLiteral("home trash"), Trash::homeTrashFolder()) : QString();
         },
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        TempTree volume;
        std::optional<DeclaredVolumeTop> top;
        if (row.declaredTop) {
            top.emplace(volume.root());
            ASSERT_TRUE(top->isDeclared());
        }
        const QString folder = row.make(volume);
        ASSERT_FALSE(folder.isEmpty());

        EXPECT_EQ(Trash::isTrashFolder(QFile::encodeName(folder)), row.isTrash);
        if (QFileInfo(folder).isDir()) {
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/files")));
            const QByteArray item = QFile::encodeName(folder + QStringLiteral("/files/photo.jpg"));
            EXPECT_EQ(!Trash::realPathInTrash(item).isEmpty(), row.isTrash);
            EXPECT_EQ(!Trash::recordPathFor(item).isEmpty(), row.isTrash);
        }
    }
}

class TrashOnSecondVolumeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!volume.isMounted())
            GTEST_SKIP() << volume.message().toStdString();
    }
    QString makeFile(const QString &relative, const QByteArray &data)
    {
        const QString path = volume.path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(data);
        return path;
    }
    ScratchVolume volume;
};

TEST_F(TrashOnSecondVolumeTest, UsesTheUserTrashOfTheVolumeWithRelativePaths)
{
    const QString original = makeFile(QStringLiteral("Music/song.mp3"), "song");

    const Trash::Outcome trashed = Trash::moveToTrash(QFile::encodeName(original));

    ASSERT_TRUE(trashed.trashedPath.has_value()) << trashed.errorDescription().toStdString();
    const QString trash = volume.path(QStringLiteral(".Trash-") + uid());
    EXPECT_EQ(*trashed.trashedPath, trash + QStringLiteral("/files/song.mp3"));
    EXPECT_EQ(modeOf(trash), mode_t(0700));
    EXPECT_TRUE(readAll(infoPathOf(*trashed.trashedPath)).contains("\nPath=Music/song.mp3\n"));
    EXPECT_EQ(QFile::decodeName(Trash::originalPathFor(QFile::encodeName(*trashed.trashedPath))), original);
    EXPECT_FALSE(QFileInfo::exists(Trash::homeFilesFolder() + QStringLiteral("/song.mp3")));

    EXPECT_TRUE(Trash::restore(QFile::encodeName(*trashed.trashedPath), QFile::encodeName(original), trashed.identity) == 0);
    EXPECT_EQ(readAll(original), QByteArray("song"));
    EXPECT_TRUE(QFile::decodeName(Trash::infoPathFor(QFile::encodeName(*trashed.trashedPath))).isEmpty());
}

TEST_F(TrashOnSecondVolumeTest, UsesTheSharedTrashOnlyWhenItIsStickyAndNoLink)
{
    struct Case
    {
        const char *setup;
        bool sharedUsed;
    };
    const Case cases[] = {{"sticky", true}, {"plain", false}, {"link", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setup);
        const QString shared = volume.path(QStringLiteral(".Trash"));
        QDir(shared).removeRecursively();
        QFile::remove(shared);
        QDir(volume.path(QStringLiteral(".Trash-") + uid())).removeRecursively();
        const QString stickyElsewhere = volume.path(QStringLiteral("elsewhere"));
        QDir().mkpath(stickyElsewhere);
        ::chmod(QFile::encodeName(stickyElsewhere).constData(), 01777);
        if (QByteArray(c.setup) == "link") {
            ASSERT_TRUE(QFile::link(stickyElsewhere, shared));
        } else {
            QDir().mkpath(shared);
            ::chmod(QFile::encodeName(shared).constData(), QByteArray(c.setup) == "sticky" ? 01777 : 0777);
        }
        const QString original = makeFile(QStringLiteral("doc.txt"), "doc");

        const Trash::Outcome trashed = Trash::moveToTrash(QFile::encodeName(original));

        ASSERT_TRUE(trashed.trashedPath.has_value()) << trashed.errorDescription().toStdString();
        const QString expected = c.sharedUsed ? shared + QLatin1Char('/') + uid()
                                              : volume.path(QStringLiteral(".Trash-") + uid());
        EXPECT_EQ(*trashed.trashedPath, expected + QStringLiteral("/files/doc.txt"));
        EXPECT_EQ(QFile::decodeName(Trash::originalPathFor(QFile::encodeName(*trashed.trashedPath))), original);
        EXPECT_FALSE(QFileInfo::exists(stickyElsewhere + QLatin1Char('/') + uid()));
    }
}

TEST_F(TrashOnSecondVolumeTest, VolumeWhereNoTrashCanBeMadeIsReportedAsSuch)
{
    // Something that is not a folder sits where the user's trash would go.
    makeFile(QStringLiteral(".Trash-") + uid(), "not a folder");
    const QString original = makeFile(QStringLiteral("doc.txt"), "doc");

    const Trash::Outcome outcome = Trash::moveToTrash(QFile::encodeName(original));

    EXPECT_FALSE(outcome.trashedPath.has_value());
    EXPECT_TRUE(outcome.noTrashOnVolume);
    EXPECT_EQ(readAll(original), QByteArray("doc"));
}

namespace {

// What lies in the Trash is told by where it really is: the item's folder with every link
// resolved, then its own name. A link lying in the Trash is in it; what a row reached through
// that link names lies outside. Counting many paths at once tells the same as asking of each.
TEST(TrashTest, WhatLiesInTheTrashIsToldByWhereItReallyIs)
{
    TempTree tree;
    const QString files = Trash::homeFilesFolder();
    ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("/Folder")));
    const QString outside = tree.folder(QStringLiteral("Outside"));
    tree.file(QStringLiteral("Outside/far.txt"), "far");
    const QString link = files + QStringLiteral("/Folder/outabs");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()), 0);
    QFile near(files + QStringLiteral("/near.txt"));
    ASSERT_TRUE(near.open(QIODevice::WriteOnly));
    near.close();

    struct Case
    {
        QString path;
        bool inTrash;
    };
    const Case cases[] = {
        {files + QStringLiteral("/near.txt"), true},
        {files + QStringLiteral("/Folder"), true},
        {link, true},                                         // the link itself
        {link + QStringLiteral("/far.txt"), false},           // through the link: lies outside
        {outside + QStringLiteral("/far.txt"), false},
        {files, false},                                       // the Trash's own folder
        {files + QStringLiteral("/gone/nothing.txt"), false}, // a folder that cannot be resolved
    };
    QList<QByteArray> paths;
    qsizetype expected = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(!Trash::realPathInTrash(QFile::encodeName(c.path)).isEmpty(), c.inTrash);
        EXPECT_EQ(Trash::countInTrash({QFile::encodeName(c.path)}), c.inTrash ? 1 : 0);
        paths.append(QFile::encodeName(c.path));
        expected += c.inTrash ? 1 : 0;
    }
    EXPECT_EQ(Trash::countInTrash(paths), expected);
    EXPECT_EQ(Trash::realPathInTrash(QFile::encodeName(link)),
              QFile::encodeName(QFileInfo(files).canonicalFilePath()) + "/Folder/outabs");
}

} // namespace
