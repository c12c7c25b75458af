// The files of a folder a copy makes are copied on several threads. These cases check what that
// could break: the copy must be the one a copy file by file makes, a cancel or a failure part of
// the way must leave no partial or temporary file and report what a copy file by file reports,
// and the operation's progress must add up.
#include "fileops/DataCopier.h"
#include "platform/TemporaryName.h"

#include "FileTestUtil.h"
#include "ManagerFixture.h"
#include "ScratchVolume.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <sys/xattr.h>

using namespace FileTestUtil;

namespace {

QByteArray bytes(const QString &path)
{
    return QFile::encodeName(path);
}

// What a copy keeps of every entry below root (root itself included), by relative path.
std::map<QString, QString> snapshot(const QString &root)
{
    const auto describe = [](const QString &path) {
        const struct stat info = lstatOf(path);
        QString text = QStringLiteral("mode=%1 mtime=%2.%3")
                           .arg(info.st_mode, 0, 8)
                           .arg(info.st_mtim.tv_sec)
                           .arg(info.st_mtim.tv_nsec);
        if (S_ISLNK(info.st_mode))
            return text + QStringLiteral(" link=") + QString::fromLatin1(readLink(path));
        if (S_ISREG(info.st_mode))
            text += QStringLiteral(" sha1=")
                  + QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex());
        const QByteArray tags = attribute(path, "user.tags");
        return text + QStringLiteral(" tags=") + QString::fromLatin1(tags.toHex());
    };
    std::map<QString, QString> entries{{QStringLiteral("."), describe(root)}};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries[QDir(root).relativeFilePath(path)] = describe(path);
    }
    return entries;
}

// Names below root that belong to a copy still writing: there must be none once it returned.
QStringList temporaryNames(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray name = bytes(it.next().section(QLatin1Char('/'), -1));
        if (TemporaryName::isTemporary(name) || TemporaryName::isPartialFile(name))
            found << QFile::decodeName(name);
    }
    return found;
}

// Regular files below copy that differ from their source below source (a partial file).
// A link is compared by what it names: after a failure, the walk may have made a link whose file
// the copy never got to, which is a link as complete as the original, not a partial file.
QStringList differingFiles(const QString &copy, const QString &source)
{
    QStringList differing;
    QDirIterator it(copy, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(copy).relativeFilePath(path);
        const QString original = source + QLatin1Char('/') + relative;
        const bool same = it.fileInfo().isSymLink()
            ? readLink(path) == readLink(original)
            : readFile(path) == readFile(original) && modeOf(path) == modeOf(original);
        if (!same)
            differing << relative;
    }
    return differing;
}

int fileCount(const QString &root)
{
    int count = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// count files of a few sizes in folder, with modes, times to the nanosecond and tags that
// differ from file to file.
void makeFiles(TempTree &tree, const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString path = tree.file(QStringLiteral("%1/f%2").arg(folder).arg(i, 3, 10, QLatin1Char('0')),
                                       QByteArray(i % 5 * 997 + i, char('a' + i % 26)));
        setMode(path, i % 3 == 0 ? 0600 : i % 3 == 1 ? 0644 : 0755);
        if (i % 4 == 0) {
            ASSERT_TRUE(setAttribute(path, "user.tags", QByteArray("tag\n") + QByteArray::number(i)));
        }
        setModified(path, 1000000000 + i, 1000 * i + 7);
    }
}

// A tree with folders of many files, nested, links, an empty folder and a read-only folder,
// whose folder times are set last.
QString makeSource(TempTree &tree)
{
    makeFiles(tree, QStringLiteral("src/a"), 150);
    makeFiles(tree, QStringLiteral("src/a/deep"), 60);
    makeFiles(tree, QStringLiteral("src/b"), 80);
    makeFiles(tree, QStringLiteral("src/ro"), 12);
    writePattern(tree.path(QStringLiteral("src/b/large")), 3 * DataCopier::chunkSize + 5);
    tree.symlink(QStringLiteral("src/a/link"), QStringLiteral("f001"));
    tree.symlink(QStringLiteral("src/b/dangling"), QStringLiteral("nowhere"));
    tree.folder(QStringLiteral("src/empty"));
    setMode(tree.path(QStringLiteral("src/ro")), 0555);
    for (const char *folder : {"src/a/deep", "src/a", "src/b", "src/ro", "src/empty", "src"})
        setModified(tree.path(QLatin1String(folder)), 900000000, 123456789);
    return tree.path(QStringLiteral("src"));
}

struct CopyCase
{
    const char *name;
    int threads;
    bool unnamed;
};

const CopyCase copyCases[] = {
    {"one by one", 0, true},
    {"parallel", 4, true},
    {"parallel, named temporaries", 4, false},
};

TEST(ParallelCopyTest, ACopyOnSeveralThreadsIsTheCopyFileByFileMakes)
{
    TempTree tree;
    const QString source = makeSource(tree);
    const auto expected = snapshot(source);
    size_t serialEntries = 0;
    for (const CopyCase &c : copyCases) {
        DataCopier::Options options;
        options.fileThreads = c.threads;
        options.unnamedFiles = c.unnamed;
        options.recordCopiedEntries = true;
        DataCopier copier(options);
        const QString target = tree.path(QStringLiteral("copy %1").arg(QLatin1String(c.name)));
        const FileError error = copier.copy(bytes(source), bytes(target));
        ASSERT_FALSE(error) << c.name << ": " << error.description().toStdString();
        EXPECT_TRUE(copier.createdDestination()) << c.name;
        EXPECT_TRUE(snapshot(target) == expected) << c.name;
        EXPECT_TRUE(temporaryNames(target).isEmpty()) << c.name;
        // A move removes exactly the entries the copy recorded: every one of them.
        if (c.threads == 0)
            serialEntries = copier.copiedEntries().size();
        EXPECT_EQ(copier.copiedEntries().size(), serialEntries) << c.name;
        EXPECT_EQ(serialEntries, expected.size()) << c.name;
        setMode(target + QStringLiteral("/ro"), 0755);
    }
    setMode(tree.path(QStringLiteral("src/ro")), 0755);
}

// Cancelled part of the way, on any thread: the copy reports the cancel, every file it left is
// complete, nothing is left under a temporary name, and no file was started after the cancel.
TEST(ParallelCopyTest, ACancelPartOfTheWayLeavesOnlyCompleteFiles)
{
    TempTree tree;
    const QString source = makeSource(tree);
    const int total = fileCount(source);
    for (const CopyCase &c : copyCases) {
        std::atomic<int> checks = 0;
        std::atomic<int> answeredGoOn = 0;
        DataCopier::Options options;
        options.fileThreads = c.threads;
        options.unnamedFiles = c.unnamed;
        options.isCancelled = [&] {
            if (++checks > 160)
                return true;
            ++answeredGoOn;
            return false;
        };
        DataCopier copier(options);
        const QString target = tree.path(QStringLiteral("cancelled %1").arg(QLatin1String(c.name)));
        const FileError error = copier.copy(bytes(source), bytes(target));
        EXPECT_TRUE(error.isCancelled()) << c.name << ": " << error.description().toStdString();
        EXPECT_TRUE(temporaryNames(target).isEmpty()) << c.name;
        EXPECT_EQ(differingFiles(target, source), QStringList()) << c.name;
        // Each file takes at least one go-on answer before its entry and one before its data.
        const int copied = fileCount(target);
        EXPECT_LE(copied, answeredGoOn / 2) << c.name;
        EXPECT_LT(copied, total) << c.name;
        setMode(target + QStringLiteral("/ro"), 0755);
    }
    setMode(tree.path(QStringLiteral("src/ro")), 0755);
}

// Files the copy may not read, among many: the copy fails with the failure a copy file by file
// meets first, whichever thread met it, and leaves no partial or temporary file.
TEST(ParallelCopyTest, AnUnreadableFileAmongManyFailsAsCopyingFileByFileDoes)
{
    TempTree tree;
    const QString source = makeSource(tree);
    // Everything readable to others but the files each case makes unreadable.
    QDirIterator files(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext())
        setMode(files.next(), 0644);
    const QString out = tree.folder(QStringLiteral("out"));
    setMode(out, 0777);
    openTraversal(out);
    openTraversal(source + QStringLiteral("/a/deep"));
    struct Case
    {
        const char *name;
        QStringList unreadable;
    };
    const Case cases[] = {
        {"one", {QStringLiteral("a/f077")}},
        {"two", {QStringLiteral("b/f010"), QStringLiteral("a/deep/f030")}},
    };
    for (const Case &failure : cases) {
        for (const QString &name : failure.unreadable)
            setMode(source + QLatin1Char('/') + name, 0000);
        FileError serial;
        for (const CopyCase &c : copyCases) {
            DataCopier::Options options;
            options.fileThreads = c.threads;
            options.unnamedFiles = c.unnamed;
            DataCopier copier(options);
            const QString target = out + QStringLiteral("/%1 %2").arg(QLatin1String(failure.name), QLatin1String(c.name));
            FileError error;
            {
                UnprivilegedScope nobody;
                error = copier.copy(bytes(source), bytes(target));
            }
            EXPECT_EQ(error.code(), EACCES) << failure.name << ", " << c.name << ": " << error.description().toStdString();
            if (c.threads == 0)
                serial = error;
            EXPECT_EQ(error.path(), serial.path()) << failure.name << ", " << c.name;
            EXPECT_TRUE(copier.createdDestination()) << failure.name << ", " << c.name;
            EXPECT_TRUE(temporaryNames(target).isEmpty()) << failure.name << ", " << c.name;
            EXPECT_EQ(differingFiles(target, source), QStringList()) << failure.name << ", " << c.name;
        }
        for (const QString &name : failure.unreadable)
            setMode(source + QLatin1Char('/') + name, 0644);
    }
    setMode(tree.path(QStringLiteral("src/ro")), 0755);
}

// A disk that fills up while several files are written at once: a failure, never a partial file.
TEST(ParallelCopyTest, AFullDiskLeavesNoPartialFile)
{
    ScratchVolume volume(1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    for (int i = 0; i < 200; ++i)
        tree.file(QStringLiteral("src/f%1").arg(i), QByteArray(16 * 1024, char('a' + i % 26)));
    for (const CopyCase &c : copyCases) {
        DataCopier::Options options;
        options.fileThreads = c.threads;
        options.unnamedFiles = c.unnamed;
        DataCopier copier(options);
        const QString target = volume.path(QStringLiteral("copy"));
        const FileError error = copier.copy(bytes(tree.path(QStringLiteral("src"))), bytes(target));
        EXPECT_EQ(error.code(), ENOSPC) << c.name << ": " << error.description().toStdString();
        EXPECT_TRUE(error.path().startsWith(target + QLatin1Char('/'))) << c.name << ": " << error.path().toStdString();
        EXPECT_TRUE(temporaryNames(target).isEmpty()) << c.name;
        EXPECT_EQ(differingFiles(target, tree.path(QStringLiteral("src"))), QStringList()) << c.name;
        QDir(target).removeRecursively();
    }
}

class ParallelCopyOperationTest : public ManagerFixture {};

// Through the file operations: the folder copied on several threads is the whole result, and
// the operation's progress ends with every byte counted once.
TEST_F(ParallelCopyOperationTest, ProgressAddsUpAndTheResultIsComplete)
{
    const QString source = makeSource(tree);
    tree.file(QStringLiteral("single.txt"), "single");
    tree.folder(QStringLiteral("dst"));
    std::shared_ptr<Progress> progress;
    QObject context; // ends before progress
    NotificationCenter::shared().addObserver(AppNotification::fileOperationStarted, &context, [&](const Notification &) {
        for (const FileOperationInfoPtr &info : tracker().activeOperations().value())
            progress = info->progress;
    });
    const Completion done = copy({QStringLiteral("src"), QStringLiteral("single.txt")}, QStringLiteral("dst"));
    EXPECT_TRUE(done.success);
    EXPECT_EQ(done.urls, urls({QStringLiteral("dst/src"), QStringLiteral("dst/single.txt")}));
    EXPECT_TRUE(snapshot(tree.path(QStringLiteral("dst/src"))) == snapshot(source));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->completedUnitCount(), progress->totalUnitCount());
    EXPECT_GT(progress->totalUnitCount(), 3 * qint64(DataCopier::chunkSize));
    setMode(tree.path(QStringLiteral("dst/src/ro")), 0755);
    setMode(tree.path(QStringLiteral("src/ro")), 0755);
}

} // namespace
