#include "fileops/DataCopier.h"
#include "fileops/PartialFiles.h"
#include "platform/TemporaryName.h"
#include "progress/DestinationSizeMeter.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "support/PermissionlessFileSystem.h"
#include "support/ReflinkVolume.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <QDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace FileTestUtil;

namespace {

const QDateTime oldTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), QTimeZone::utc());

TEST(DataCopierTest, CopyKeepsContentsModesTimesLinksAndUserAttributes)
{
    TempTree tree;
    tree.file(QStringLiteral("src/a.txt"), "alpha", oldTime);
    tree.file(QStringLiteral("src/.hidden"), "h");
    tree.file(QStringLiteral("src/empty"), {});
    writePattern(tree.path(QStringLiteral("src/exact")), DataCopier::chunkSize);
    writePattern(tree.path(QStringLiteral("src/big")), 3 * DataCopier::chunkSize + 17);
    tree.file(QStringLiteral("src/private"), "secret");
    setMode(tree.path(QStringLiteral("src/private")), 0600);
    tree.file(QStringLiteral("src/tool"), "#!/bin/sh\n");
    setMode(tree.path(QStringLiteral("src/tool")), 0755);
    tree.symlink(QStringLiteral("src/root"), QStringLiteral("/"));
    tree.symlink(QStringLiteral("src/loop"), QStringLiteral("loop"));
    tree.symlink(QStringLiteral("src/dangling"), QStringLiteral("nowhere/at/all"));
    tree.symlink(QStringLiteral("src/up"), QStringLiteral(".."));
    tree.file(QStringLiteral("src/ro/inside"), "in");
    setMode(tree.path(QStringLiteral("src/ro")), 0555);
    ASSERT_TRUE(setAttribute(tree.path(QStringLiteral("src/a.txt")), "user.tags", QByteArray("red\0\n6", 6)));
    ASSERT_TRUE(setAttribute(tree.path(QStringLiteral("src/ro")), "user.note", "folder"));
    setModified(tree.path(QStringLiteral("src")), 981173106, 123456789);
    setModified(tree.path(QStringLiteral("src/loop")), 981173000, 5);

    // Files are written unnamed, or under a temporary name where the file system cannot.
    for (const bool unnamed : {true, false}) {
        const QString dst = unnamed ? QStringLiteral("dst") : QStringLiteral("dst-named");
        DataCopier::Options options;
        options.unnamedFiles = unnamed;
        DataCopier copier(options);
        const FileError error = copier.copy(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(tree.path(dst)));
        ASSERT_FALSE(error) << error.description().toStdString();
        EXPECT_TRUE(copier.createdDestination());

        for (const char *name : {"a.txt", ".hidden", "empty", "exact", "big", "private", "tool", "ro/inside"})
            EXPECT_EQ(readFile(tree.path(dst + "/" + name)), readFile(tree.path(QStringLiteral("src/") + name))) << name;
        EXPECT_EQ(modeOf(tree.path(dst + "/private")), 0600u);
        EXPECT_EQ(modeOf(tree.path(dst + "/tool")), 0755u);
        EXPECT_EQ(modeOf(tree.path(dst + "/ro")), 0555u);
        for (const char *name : {"root", "loop", "dangling", "up"}) {
            EXPECT_TRUE(S_ISLNK(lstatOf(tree.path(dst + "/" + name)).st_mode)) << name;
            EXPECT_EQ(readLink(tree.path(dst + "/" + name)), readLink(tree.path(QStringLiteral("src/") + name)));
        }
        for (const char *name : {"", "/a.txt", "/ro", "/loop"}) {
            const auto s = lstatOf(tree.path(QStringLiteral("src") + name));
            const auto d = lstatOf(tree.path(dst + name));
            EXPECT_EQ(s.st_mtim.tv_sec, d.st_mtim.tv_sec) << name;
            EXPECT_EQ(s.st_mtim.tv_nsec, d.st_mtim.tv_nsec) << name;
        }
        EXPECT_EQ(attribute(tree.path(dst + "/a.txt"), "user.tags"), QByteArray("red\0\n6", 6));
        EXPECT_EQ(attribute(tree.path(dst + "/ro"), "user.note"), "folder");
        EXPECT_EQ(QDir(tree.path(dst)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  QDir(tree.path(QStringLiteral("src"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size())
            << "nothing but the copies, unnamed " << unnamed;
        setMode(tree.path(dst + "/ro"), 0755);
    }
    setMode(tree.path(QStringLiteral("src/ro")), 0755);
}

// While a file is written, progress measures the bytes so far (a file being written unnamed
// has no name to look at), and its temporary file, where it has one, is never taken for the
// leftover of a killed copy.
TEST(DataCopierTest, AFileBeingWrittenIsMeasuredAndNeverTakenForALeftover)
{
    TempTree tree;
    writePattern(tree.path(QStringLiteral("large")), 8 * DataCopier::chunkSize);
    int sawChunks = 0;
    for (const bool unnamed : {true, false}) {
        const QString folder = tree.folder(unnamed ? QStringLiteral("unnamed") : QStringLiteral("named"));
        const QByteArray target = QFile::encodeName(folder + QStringLiteral("/large"));
        const QByteArray temporary = TemporaryName::forFile("large");
        int checks = 0;
        DataCopier::Options options;
        options.unnamedFiles = unnamed;
        options.isCancelled = [&] {
            if (++checks != 4)
                return false;
            ++sawChunks;
            EXPECT_GT(DestinationSizeMeter::measure(target, false), 0) << "unnamed " << unnamed;
            EXPECT_GT(DestinationSizeMeter::measure(QFile::encodeName(folder), true), 0) << "unnamed " << unnamed;
            const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            if (unnamed) {
                EXPECT_TRUE(names.isEmpty()) << names.join(' ').toStdString();
            } else {
                EXPECT_EQ(names, QStringList{QString::fromLatin1(temporary)});
                const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                EXPECT_FALSE(PartialFiles::removeIfAbandoned(dirFd, temporary.constData()));
                ::close(dirFd);
            }
            return false;
        };
        ASSERT_FALSE(DataCopier(options).copy(QFile::encodeName(tree.path(QStringLiteral("large"))), target));
        EXPECT_EQ(readFile(QFile::decodeName(target)), readFile(tree.path(QStringLiteral("large"))));
        EXPECT_EQ(DestinationSizeMeter::measure(target, false), qint64(8 * DataCopier::chunkSize));
    }
    if (sawChunks == 0)
        GTEST_SKIP() << "the file system cloned the data at once: no copy was ever in flight";
}

TEST(DataCopierTest, HolesStayHoles)
{
    TempTree tree;
    const QString source = tree.path(QStringLiteral("sparse"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("head");
        f.seek(64 * 1024 * 1024);
        f.write("tail");
        f.resize(96 * 1024 * 1024); // a trailing hole too
    }
    ASSERT_FALSE(DataCopier().copy(QFile::encodeName(source), QFile::encodeName(tree.path(QStringLiteral("copy")))));
    const auto s = lstatOf(source), d = lstatOf(tree.path(QStringLiteral("copy")));
    EXPECT_EQ(d.st_size, s.st_size);
    EXPECT_LT(d.st_blocks * 512, 8 * 1024 * 1024) << "holes were filled in";
    QFile copy(tree.path(QStringLiteral("copy")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.read(4), "head");
    copy.seek(64 * 1024 * 1024);
    EXPECT_EQ(copy.read(4), "tail");
}

TEST(DataCopierTest, SpecialFilesAreRefusedWithoutBlocking)
{
    TempTree tree;
    const QString fifo = tree.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    tree.file(QStringLiteral("folder/ok"), "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("folder/zpipe"))).constData(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(tree.path(QStringLiteral("sock")));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    // As the item itself, a special file fails the copy; inside a folder, only that entry is
    // left out, with a refusal of its own, and everything else is copied.
    struct Case { const char *source; const char *target; bool copied; };
    for (const Case &c : {Case{"pipe", "pipe-copy", false}, Case{"sock", "sock-copy", false},
                          Case{"folder", "folder-copy", true}}) {
        DataCopier copier;
        const FileError error = copier.copy(QFile::encodeName(tree.path(QString::fromLatin1(c.source))), QFile::encodeName(tree.path(QString::fromLatin1(c.target))));
        EXPECT_EQ(error.kind(), c.copied ? FileError::Kind::none : FileError::Kind::specialFile) << c.source;
        EXPECT_EQ(copier.createdDestination(), c.copied) << c.source;
        EXPECT_EQ(copier.refused().size(), c.copied ? 1u : 0u) << c.source;
    }
    EXPECT_EQ(tree.read(QStringLiteral("folder-copy/ok")), "x");
    EXPECT_FALSE(exists(tree.path(QStringLiteral("folder-copy/zpipe"))));
    DataCopier copier;
    ASSERT_FALSE(copier.copy(QFile::encodeName(tree.path(QStringLiteral("folder"))), QFile::encodeName(tree.path(QStringLiteral("again")))));
    ASSERT_EQ(copier.refused().size(), 1u);
    EXPECT_EQ(copier.refused()[0].source, QFile::encodeName(tree.path(QStringLiteral("folder/zpipe"))));
    EXPECT_EQ(copier.refused()[0].target, QFile::encodeName(tree.path(QStringLiteral("again/zpipe"))));
    EXPECT_EQ(copier.refused()[0].error.kind(), FileError::Kind::specialFile);
    ::close(sock);
}

TEST(DataCopierTest, NeverReplacesAnExistingItem)
{
    TempTree tree;
    tree.file(QStringLiteral("new.txt"), "new");
    tree.file(QStringLiteral("old.txt"), "old");
    tree.file(QStringLiteral("newdir/x"), "new");
    tree.file(QStringLiteral("olddir/x"), "old");
    tree.symlink(QStringLiteral("link"), QStringLiteral("old.txt"));

    struct Case { const char *source; const char *target; };
    for (const Case &c : {Case{"new.txt", "old.txt"}, Case{"newdir", "olddir"}, Case{"new.txt", "link"}}) {
        DataCopier copier;
        const FileError error = copier.copy(QFile::encodeName(tree.path(QString::fromLatin1(c.source))), QFile::encodeName(tree.path(QString::fromLatin1(c.target))));
        EXPECT_EQ(error.code(), EEXIST) << c.target;
        EXPECT_FALSE(copier.createdDestination());
    }
    EXPECT_EQ(tree.read(QStringLiteral("old.txt")), "old");
    EXPECT_EQ(tree.read(QStringLiteral("olddir/x")), "old");
    EXPECT_EQ(readLink(tree.path(QStringLiteral("link"))), "old.txt");
}

TEST(DataCopierTest, RefusesToCopyAFolderIntoItself)
{
    TempTree tree;
    tree.file(QStringLiteral("photos/2020/a.jpg"), "a");
    tree.symlink(QStringLiteral("alias"), tree.path(QStringLiteral("photos/2020")));
    for (const char *target : {"photos/copy", "photos/2020/copy", "alias/copy"}) {
        DataCopier copier;
        EXPECT_EQ(copier.copy(QFile::encodeName(tree.path(QStringLiteral("photos"))), QFile::encodeName(tree.path(QString::fromLatin1(target)))).kind(),
                  FileError::Kind::intoItself) << target;
        EXPECT_FALSE(exists(tree.path(QString::fromLatin1(target))));
    }
    // Beside itself is fine.
    EXPECT_FALSE(DataCopier().copy(QFile::encodeName(tree.path(QStringLiteral("photos"))), QFile::encodeName(tree.path(QStringLiteral("photos2")))));
}

TEST(DataCopierTest, CancelStopsBetweenChunksAndBeforeStarting)
{
    TempTree tree;
    writePattern(tree.path(QStringLiteral("large")), 8 * DataCopier::chunkSize);

    DataCopier already({[] { return true; }});
    EXPECT_TRUE(already.copy(QFile::encodeName(tree.path(QStringLiteral("large"))), QFile::encodeName(tree.path(QStringLiteral("a")))).isCancelled());
    EXPECT_FALSE(exists(tree.path(QStringLiteral("a"))));

    // Cancel after three chunk checks; a reflink (which copies no chunks) would finish at once,
    // so accept either a complete copy or a cancelled partial one, never a silent short copy.
    int checks = 0;
    DataCopier copier({[&] { return ++checks > 3; }});
    const FileError error = copier.copy(QFile::encodeName(tree.path(QStringLiteral("large"))), QFile::encodeName(tree.path(QStringLiteral("b"))));
    if (error) {
        // Nothing under the final name, and the partial data written so far is gone.
        EXPECT_TRUE(error.isCancelled());
        EXPECT_FALSE(copier.createdDestination());
        EXPECT_FALSE(exists(tree.path(QStringLiteral("b"))));
        EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("large")});
    } else {
        EXPECT_EQ(readFile(tree.path(QStringLiteral("b"))), readFile(tree.path(QStringLiteral("large"))));
    }
}

// How another program changes a file while it is copied.
struct SourceChange
{
    const char *name;
    std::function<void(const QString &)> apply;
};

const SourceChange sourceChanges[] = {
    {"cut short", [](const QString &path) { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 10000), 0); }},
    {"grown", [](const QString &path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::Append));
         ASSERT_EQ(file.write(QByteArray(3 * DataCopier::chunkSize, 'g')), 3 * DataCopier::chunkSize);
     }},
    {"rewritten in place", [](const QString &path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_EQ(file.write(QByteArray(4096, 'r')), 4096);
     }},
};

// Copies root/src (a file, or a folder holding the file f) to root/dst/copy with the options,
// the source changed by options' hooks; the copy must fail as changed and leave nothing named.
void expectAChangedSourceFailsTheCopy(const QString &root, bool inFolder, DataCopier::Options options,
                                      const std::string &label)
{
    const QString file = root + (inFolder ? QStringLiteral("/src/f") : QStringLiteral("/src"));
    const QString target = root + QStringLiteral("/dst/copy");
    DataCopier copier(std::move(options));
    const FileError error = copier.copy(QFile::encodeName(root + QStringLiteral("/src")), QFile::encodeName(target));
    EXPECT_EQ(error.kind(), FileError::Kind::changed) << label << ": " << error.description().toStdString();
    EXPECT_EQ(error.path(), file) << label;
    EXPECT_EQ(copier.createdDestination(), inFolder) << label;
    const QString kept = inFolder ? target : root + QStringLiteral("/dst");
    EXPECT_EQ(QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << label << ": nothing of the file keeps a name";
}

// Makes root/src: the file itself, or a folder holding it as f. Returns the file's path.
QString makeChangingSource(const QString &root, bool inFolder, qint64 size)
{
    const QString file = root + (inFolder ? QStringLiteral("/src/f") : QStringLiteral("/src"));
    QDir().mkpath(root + QStringLiteral("/dst"));
    if (inFolder)
        QDir().mkpath(root + QStringLiteral("/src"));
    writePattern(file, size);
    // An old time, so that a write within the same clock tick still shows.
    setModified(file, 981173106, 0);
    return file;
}

// Another program writes to a file while it is copied, between two chunks: the copy holds
// neither the old content nor the new one, so the file fails as changed and nothing of it keeps a
// name; on its own and inside a folder (copied on the workers), written unnamed or under a
// temporary name. The data is copied, never cloned, so that chunks are read on every disk.
TEST(DataCopierTest, AFileChangedWhileItIsCopiedFailsAndLeavesNothing)
{
    const qint64 size = 8 * DataCopier::chunkSize;
    for (const SourceChange &change : sourceChanges) {
        for (const bool inFolder : {false, true}) {
            for (const bool unnamed : {true, false}) {
                const std::string label = std::string(change.name) + (inFolder ? ", in a folder" : ", alone")
                                        + (unnamed ? ", unnamed" : ", named");
                TempTree tree;
                const QString file = makeChangingSource(tree.root(), inFolder, size);
                const QString target = tree.path(QStringLiteral("dst/copy"));
                // The check before a chunk, once a chunk has arrived: between two chunks.
                std::atomic<bool> changed = false;
                DataCopier::Options options;
                options.unnamedFiles = unnamed;
                options.fileThreads = 2;
                options.cloneData = false;
                options.isCancelled = [&] {
                    if (!changed && DestinationSizeMeter::measure(QFile::encodeName(target), inFolder) >= qint64(DataCopier::chunkSize)) {
                        change.apply(file);
                        changed = true;
                    }
                    return false;
                };
                expectAChangedSourceFailsTheCopy(tree.root(), inFolder, options, label);
                EXPECT_TRUE(changed) << label << ": the data came in chunks";
            }
        }
    }
}

// The same on a disk that clones the data at once: a change between the opening of the source
// and the end of the clone fails the copy just the same.
TEST(DataCopierTest, AFileChangedWhileItIsClonedFailsAndLeavesNothing)
{
    ReflinkVolume volume;
    if (!volume.isMounted())
        GTEST_SKIP() << volume.message().toStdString();
    for (const SourceChange &change : sourceChanges) {
        for (const bool inFolder : {false, true}) {
            const std::string label = std::string(change.name) + (inFolder ? ", in a folder" : ", alone");
            const QString root = volume.path(QString::fromStdString(change.name).replace(' ', '-')
                                             + (inFolder ? QStringLiteral("-folder") : QStringLiteral("-file")));
            const QString file = makeChangingSource(root, inFolder, 8 * DataCopier::chunkSize);
            std::atomic<int> arrivals = 0;
            DataCopier::Options options;
            options.fileThreads = 2;
            options.dataArrived = [&](const QByteArray &source) {
                ++arrivals;
                change.apply(QFile::decodeName(source));
            };
            // Nothing was read in chunks: the size measured between them never grows.
            std::atomic<qint64> chunksSeen = 0;
            options.isCancelled = [&] {
                chunksSeen = std::max<qint64>(chunksSeen, DestinationSizeMeter::measure(
                                                              QFile::encodeName(root + QStringLiteral("/dst/copy")), inFolder));
                return false;
            };
            expectAChangedSourceFailsTheCopy(root, inFolder, options, label);
            EXPECT_EQ(arrivals, 1) << label;
            EXPECT_EQ(chunksSeen, 0) << label << ": the data was cloned, not read in chunks";
            EXPECT_TRUE(QFileInfo::exists(file)) << label;
        }
    }
}

TEST(DataCopierTest, MissingOrVanishingSourcesFail)
{
    TempTree tree;
    EXPECT_EQ(DataCopier().copy(QFile::encodeName(tree.path(QStringLiteral("missing"))), QFile::encodeName(tree.path(QStringLiteral("x")))).kind(),
              FileError::Kind::noSuchFile);

    // Files removed while their folder is being copied: the copy fails instead of leaving
    // them out. The third check comes right after the first entry has been listed.
    tree.file(QStringLiteral("folder/a"), "a");
    tree.file(QStringLiteral("folder/b"), "b");
    int checks = 0;
    DataCopier copier({[&] {
        if (++checks == 3) {
            QFile::remove(tree.path(QStringLiteral("folder/a")));
            QFile::remove(tree.path(QStringLiteral("folder/b")));
        }
        return false;
    }});
    const FileError error = copier.copy(QFile::encodeName(tree.path(QStringLiteral("folder"))), QFile::encodeName(tree.path(QStringLiteral("copy"))));
    EXPECT_EQ(error.kind(), FileError::Kind::changed) << error.description().toStdString();
    EXPECT_TRUE(copier.createdDestination());
}

TEST(DataCopierTest, FullDiskIsAFailureNeverASuccess)
{
    ScratchVolume volume(2 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    writePattern(tree.path(QStringLiteral("big")), 5 * DataCopier::chunkSize);
    DataCopier copier;
    const QString target = volume.path() + QStringLiteral("/big");
    const FileError error = copier.copy(QFile::encodeName(tree.path(QStringLiteral("big"))), QFile::encodeName(target));
    EXPECT_EQ(error.code(), ENOSPC) << error.description().toStdString();
    EXPECT_EQ(error.path(), target); // the final name, never the temporary one
    EXPECT_FALSE(copier.createdDestination());
    EXPECT_TRUE(QDir(volume.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// POSIX ACLs, set with setfacl; the copy is compared by the raw attributes.
bool setAcl(const QString &path, const QStringList &arguments)
{
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), QStringList(arguments) << path);
    return setfacl.waitForFinished() && setfacl.exitStatus() == QProcess::NormalExit && setfacl.exitCode() == 0;
}

constexpr char accessList[] = "system.posix_acl_access";
constexpr char defaultList[] = "system.posix_acl_default";

TEST(DataCopierTest, AccessControlListsAreCarriedAsCpKeepsThem)
{
    TempTree tree;
    tree.file(QStringLiteral("src/private"), "secret");
    setMode(tree.path(QStringLiteral("src/private")), 0600);
    if (!setAcl(tree.path(QStringLiteral("src/private")), {QStringLiteral("-m"), QStringLiteral("u:nobody:r")}))
        GTEST_SKIP() << "setfacl is missing, or the test folder's file system has no ACLs";
    tree.file(QStringLiteral("src/shared/inside"), "in");
    ASSERT_TRUE(setAcl(tree.path(QStringLiteral("src/shared")),
                       {QStringLiteral("-m"), QStringLiteral("u:nobody:rx,d:u:nobody:rwx")}));
    tree.file(QStringLiteral("src/plain"), "plain");
    setMode(tree.path(QStringLiteral("src/plain")), 0644);
    // A folder whose default ACL hands every new entry to nobody: a copy keeps the source's
    // (absent) ACL instead, as cp -a does.
    tree.folder(QStringLiteral("inheriting"));
    ASSERT_TRUE(setAcl(tree.path(QStringLiteral("inheriting")), {QStringLiteral("-m"), QStringLiteral("d:u:nobody:rw")}));

    ASSERT_FALSE(DataCopier().copy(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(tree.path(QStringLiteral("dst")))));
    ASSERT_FALSE(DataCopier().copy(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(tree.path(QStringLiteral("inheriting/dst")))));

    struct Case { const char *path; const char *attribute; };
    for (const char *copy : {"dst", "inheriting/dst"}) {
        for (const Case &c : {Case{"/private", accessList}, Case{"/shared", accessList}, Case{"/shared", defaultList},
                              Case{"/plain", accessList}, Case{"/plain", defaultList}, Case{"", accessList},
                              Case{"", defaultList}, Case{"/shared/inside", accessList}}) {
            const QString source = tree.path(QStringLiteral("src") + QLatin1String(c.path));
            const QString target = tree.path(QLatin1String(copy) + QLatin1String(c.path));
            EXPECT_EQ(attribute(target, c.attribute), attribute(source, c.attribute)) << copy << c.path << " " << c.attribute;
            EXPECT_EQ(modeOf(target), modeOf(source)) << copy << c.path;
        }
    }
    EXPECT_NE(attribute(tree.path(QStringLiteral("dst/private")), accessList), "<none>");
    EXPECT_EQ(modeOf(tree.path(QStringLiteral("dst/private"))), 0640u); // the group bits show the ACL's mask
}

// Where the destination cannot hold ACLs, the mode's group bits (the ACL's mask) would give the
// owning group what the ACL granted only to named users: the group keeps only its own entry.
TEST(DataCopierTest, AnAccessControlListThatCannotBeCarriedNeverWidensAccess)
{
    ScratchVolume volume(0, "ramfs");
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    struct Case { const char *name; mode_t mode; const char *acl; mode_t sourceMode; mode_t copyMode; };
    const Case cases[] = {
        {"reader", 0600, "u:nobody:r", 0640, 0600},
        {"groupReads", 0640, "u:nobody:rw", 0660, 0640},
        {"folder", 0700, "u:nobody:rx", 0750, 0700},
    };
    for (const Case &c : cases) {
        const QString source = c.mode & S_IXUSR ? tree.folder(QLatin1String(c.name)) : tree.file(QLatin1String(c.name), "data");
        setMode(source, c.mode);
        if (!setAcl(source, {QStringLiteral("-m"), QLatin1String(c.acl)}))
            GTEST_SKIP() << "setfacl is missing, or the test folder's file system has no ACLs";
        ASSERT_EQ(modeOf(source), c.sourceMode) << c.name;
        const QString target = volume.path(QLatin1String(c.name));
        const FileError error = DataCopier().copy(QFile::encodeName(source), QFile::encodeName(target));
        ASSERT_FALSE(error) << c.name << " " << error.description().toStdString();
        EXPECT_EQ(modeOf(target), c.copyMode) << c.name;
    }
}

// The child of the case below: copies the file and the folder in COPY_FROM to COPY_TO, where the
// case made the file system refuse changes of mode or times, and says how each copy ended and
// whether the system-call filter is in force.
TEST(DataCopierChild, DISABLED_CopiesAFileAndAFolder)
{
    const QByteArray from = qgetenv("COPY_FROM");
    const QByteArray to = qgetenv("COPY_TO");
    for (const char *name : {"file", "folder"}) {
        const FileError error = DataCopier().copy(from + '/' + name, to + '/' + name);
        std::printf("%s=%s\n", name, error ? qPrintable(QString::number(error.code())) : "copied");
    }
    std::printf("filtered=%d\n", int(permissionlessFileSystemInForce()));
    std::fflush(stdout);
    std::_Exit(0);
}

// A copy onto a volume that keeps no Unix permissions (FUSE vfat, gvfs's paths to phones and
// shares, kernel FAT for the special bits): a mode or time change the volume refuses leaves the
// item as the volume gives it, and the copy, data whole, succeeds; any other refusal fails it.
TEST(DataCopierTest, AVolumeWithoutUnixPermissionsTakesTheCopyAsItKeepsIt)
{
    TempTree tree;
    tree.file(QStringLiteral("src/file"), "the file's data", oldTime);
    tree.file(QStringLiteral("src/folder/inside"), "inside the folder", oldTime);
    setMode(tree.path(QStringLiteral("src/file")), 0640);
    setMode(tree.path(QStringLiteral("src/folder/inside")), 0604);
    setMode(tree.path(QStringLiteral("src/folder")), 03775); // set-group-ID and sticky, as a shared folder
    struct Case
    {
        const char *name;
        PermissionRefusals refusals;
        bool copies;
        mode_t fileMode, folderMode; // as the copy leaves them
        bool timesKept;
    };
    const Case cases[] = {
        {"a FUSE daemon without chmod", {ENOSYS, 0, 0}, true, 0600, 0700, true},
        {"gvfs", {EOPNOTSUPP, 0, 0}, true, 0600, 0700, true},
        {"no times either", {ENOSYS, 0, ENOSYS}, true, 0600, 0700, false},
        {"times refused, modes kept", {0, 0, EOPNOTSUPP}, true, 0640, 03775, false},
        {"kernel FAT refusing the special bits", {0, EPERM, 0}, true, 0640, 0775, true},
        {"a refusal for another reason", {EACCES, 0, 0}, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        const QString destination = tree.folder(QLatin1String("dst ") + QLatin1String(c.name));
        QProcess child;
        actAsPermissionlessFileSystem(child, c.refusals);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("COPY_FROM", tree.path(QStringLiteral("src")));
        environment.insert("COPY_TO", destination);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=DataCopierChild.DISABLED_CopiesAFileAndAFolder", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.name;
        const QByteArray output = child.readAllStandardOutput();
        if (!output.contains("filtered=1"))
            GTEST_SKIP() << "this machine cannot filter a child's system calls (seccomp)";
        if (!c.copies) {
            EXPECT_TRUE(output.contains("file=" + QByteArray::number(EACCES))) << c.name << ": " << output.constData();
            EXPECT_TRUE(output.contains("folder=" + QByteArray::number(EACCES))) << c.name << ": " << output.constData();
            continue;
        }
        EXPECT_TRUE(output.contains("file=copied\nfolder=copied")) << c.name << ": " << output.constData();
        for (const char *name : {"file", "folder/inside"}) {
            const QString copy = destination + QLatin1Char('/') + QLatin1String(name);
            EXPECT_EQ(readFile(copy), readFile(tree.path(QStringLiteral("src/") + QLatin1String(name)))) << c.name << " " << name;
            EXPECT_EQ(lstatOf(copy).st_mtim.tv_sec == oldTime.toSecsSinceEpoch(), c.timesKept) << c.name << " " << name;
        }
        EXPECT_EQ(modeOf(destination + QStringLiteral("/file")), c.fileMode) << c.name;
        EXPECT_EQ(modeOf(destination + QStringLiteral("/folder")), c.folderMode) << c.name;
        EXPECT_EQ(QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({"file", "folder"})) << c.name << ": nothing but the copies";
    }
}

} // namespace
