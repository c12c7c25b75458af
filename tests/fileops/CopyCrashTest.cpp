// A copy or a move across volumes that is killed part of the way leaves nothing behind: no
// partial file under a final name, and no file at all where the file system makes unnamed files;
// where it cannot, the temporary file left behind is removed by the next listing of its folder.
// A folder the copy was making is removed by the next start, as far as its source proves its
// entries the copy's.
// The copying runs in a child process (this test program run again with one disabled case
// selected), which is killed with SIGKILL at chosen moments.
#include "fileops/DataCopier.h"
#include "fileops/FolderMerger.h"
#include "fileops/ItemMover.h"
#include "fileops/PartialFiles.h"
#include "fileops/WorkingItemRecords.h"
#include "platform/InFlightFiles.h"
#include "platform/TemporaryName.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "support/TempTree.h"
#include "support/WriterProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <atomic>
#include <csignal>
#include <iostream>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace FileTestUtil;

namespace {

constexpr int reportFd = 3;
constexpr qint64 fileSize = 40 * qint64(DataCopier::chunkSize);

enum class Transfer { copy, move, merge };

// In the child: copies, moves or merges (a copy into the existing folder)
// VELLUMARCH_CRASH_SOURCE to VELLUMARCH_CRASH_TARGET, and at the cancel check numbered
// VELLUMARCH_CRASH_STOP (0: the first check that finds all the data written under the temporary
// name; -1: the first check that finds the target a folder opened up, complete; for a merge, the
// first check from that number on that finds a folder the merge made recorded) writes 'k' to the
// parent and waits to be killed. A transfer that ends first writes 'd'.
TEST(CopyCrashChild, DISABLED_TransfersUntilKilled)
{
    const QString source = QString::fromLocal8Bit(qgetenv("VELLUMARCH_CRASH_SOURCE"));
    const QString target = QString::fromLocal8Bit(qgetenv("VELLUMARCH_CRASH_TARGET"));
    const int stop = qgetenv("VELLUMARCH_CRASH_STOP").toInt();
    // The parent's data folder, where it looks for the records of what this copy writes.
    qputenv("XDG_DATA_HOME", qgetenv("VELLUMARCH_CRASH_DATA"));
    const QByteArray slash = "/";
    const QByteArray temporary = QFile::encodeName(QFileInfo(target).absolutePath()) + slash
                               + TemporaryName::forFile(QFile::encodeName(QFileInfo(target).fileName()));
    const auto allWritten = [&] {
        return InFlightFiles::sizeOf(QFile::encodeName(QFileInfo(target).absoluteFilePath())).value_or(0) == fileSize
            || lstatOf(QFile::decodeName(temporary)).st_size == fileSize;
    };
    const auto complete = [&] {
        const struct stat info = lstatOf(target);
        return S_ISDIR(info.st_mode) && (info.st_mode & 0777) != 0700;
    };
    const auto transfer = Transfer(qgetenv("VELLUMARCH_CRASH_TRANSFER").toInt());
    const QDir records(QFile::decodeName(WorkingItemRecords::folder()), QStringLiteral("*.record"));
    const auto atStop = [&](int count) {
        if (transfer == Transfer::merge)
            return count >= stop && !records.entryList(QDir::Files).isEmpty();
        return stop > 0 ? count == stop : stop < 0 ? complete() : allWritten();
    };
    std::atomic<int> checks = 0; // the files of a folder are copied on several threads
    const DataCopier::CancelCheck check = [&] {
        if (atStop(++checks)) {
            const char killMe = 'k';
            if (::write(reportFd, &killMe, 1) == 1)
                for (;;)
                    ::pause();
        }
        return false;
    };
    DataCopier::Options options{check, false};
    options.unnamedFiles = qgetenv("VELLUMARCH_CRASH_NAMED") != "1";
    if (transfer == Transfer::move)
        ItemMover(check).move(QFile::encodeName(source), QFile::encodeName(target));
    else if (transfer == Transfer::merge)
        FolderMerger(check, {}).mergeCopy(QFile::encodeName(source), QFile::encodeName(target));
    else
        DataCopier(options).copy(QFile::encodeName(source), QFile::encodeName(target));
    const char done = 'd';
    ASSERT_EQ(::write(reportFd, &done, 1), 1);
}

// Runs the child up to its stop and kills it there. Returns what it reported: 'k' when it was
// killed at the stop, 'd' when the copy ended first.
char runChildKilledAt(const QString &source, const QString &target, int stop, Transfer transfer, bool named)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return '?';
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], reportFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    qputenv("VELLUMARCH_CRASH_SOURCE", QFile::encodeName(source));
    qputenv("VELLUMARCH_CRASH_TARGET", QFile::encodeName(target));
    qputenv("VELLUMARCH_CRASH_STOP", QByteArray::number(stop));
    qputenv("VELLUMARCH_CRASH_TRANSFER", QByteArray::number(int(transfer)));
    qputenv("VELLUMARCH_CRASH_NAMED", named ? "1" : "0");
    qputenv("VELLUMARCH_CRASH_DATA", qgetenv("XDG_DATA_HOME"));
    char program[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=CopyCrashChild.DISABLED_TransfersUntilKilled";
    char disabled[] = "--gtest_also_run_disabled_tests";
    char *arguments[] = {program, filter, disabled, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    char reported = '?';
    if (spawned == 0) {
        if (::read(report[0], &reported, 1) != 1)
            reported = '?';
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::close(report[0]);
    return reported;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Removes what the next listing of folder removes: the leftovers of killed copies.
void sweep(const QString &folder)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &name : entriesOf(folder))
        PartialFiles::removeIfAbandoned(dirFd, QFile::encodeName(name).constData());
    ::close(dirFd);
}

// The moments: before the file exists (1), with its first chunks written (4), half written (22),
// and with all its data written but times, mode and name not yet applied (0). A copy writes
// unnamed, or named as on a file system without unnamed files.
TEST(CopyCrashTest, AKilledTransferLeavesNothingBehind)
{
    ScratchVolume volume(3 * fileSize);
    TempTree tree;
    tree.folder(QStringLiteral("source"));
    writePattern(tree.path(QStringLiteral("source/large.bin")), fileSize);
    const QByteArray original = readFile(tree.path(QStringLiteral("source/large.bin")));

    struct Case { bool move; int stop; bool named = false; };
    int killed = 0;
    for (const Case &c : {Case{false, 1}, Case{false, 4}, Case{false, 22}, Case{false, 0},
                          Case{false, 4, true}, Case{false, 0, true},
                          Case{true, 1}, Case{true, 4}, Case{true, 22}, Case{true, 0}}) {
        if (c.move && !volume.isMounted())
            continue; // a move on one volume is a rename; nothing to kill
        const QString folder = c.move ? volume.path(QStringLiteral("moved-%1").arg(c.stop))
                                      : tree.path(QStringLiteral("copies-%1-%2").arg(c.stop).arg(c.named));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/large.bin");
        const char reported = runChildKilledAt(tree.path(QStringLiteral("source/large.bin")), target, c.stop,
                                               c.move ? Transfer::move : Transfer::copy, c.named);
        ASSERT_NE(reported, '?') << "the child never reported, stop " << c.stop;
        if (reported == 'k') {
            ++killed;
            EXPECT_FALSE(exists(target)) << "partial file under its final name, stop " << c.stop << " move " << c.move;
            if (c.named) {
                const QStringList left = entriesOf(folder);
                ASSERT_EQ(left.size(), 1) << "stop " << c.stop;
                EXPECT_TRUE(TemporaryName::isPartialFile(QFile::encodeName(left.first()))) << left.first().toStdString();
                sweep(folder); // its writer is gone
            }
            EXPECT_EQ(entriesOf(folder), QStringList()) << "stop " << c.stop << " move " << c.move << " named " << c.named;
        } else {
            // The file system cloned the data at once (no chunks): the copy is complete.
            EXPECT_EQ(readFile(target), original) << "stop " << c.stop;
        }
        // The source is never harmed.
        EXPECT_EQ(readFile(tree.path(QStringLiteral("source/large.bin"))), original) << "stop " << c.stop;
    }
    if (killed == 0)
        GTEST_SKIP() << "every copy ended before its stop (the file system clones data): no kill took place";
}

} // namespace

namespace {

// What is below root: each entry's relative path with its bytes, a link's target or a folder's
// mark.
QMap<QString, QByteArray> contentsBelow(const QString &root)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        const QFileInfo info = it.fileInfo();
        contents[relative] = info.isSymLink() ? "-> " + readLink(path) : info.isDir() ? QByteArray("<folder>") : readFile(path);
    }
    return contents;
}

bool writeCopyTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

void removeCopyRecords()
{
    QDir(QFile::decodeName(WorkingItemRecords::folder())).removeRecursively();
}

QStringList copyRecordFiles()
{
    return QDir(QFile::decodeName(WorkingItemRecords::folder())).entryList(QDir::Files | QDir::Hidden);
}

// Each case starts without records (a program runs its cases one after the other).
class KilledFolderCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString source = tree.folder(QStringLiteral("source/photos"));
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0755), 0);
        for (int folder = 0; folder < folders; ++folder)
            for (int file = 0; file < filesPerFolder; ++file)
                tree.file(QStringLiteral("source/photos/album-%1/photo-%2.jpg").arg(folder).arg(file),
                          QByteArray::number(folder * 1000 + file).repeated(100));
        tree.file(QStringLiteral("source/photos/album-0/deeper/notes.txt"), "deep");
        tree.file(QStringLiteral("source/photos/album-small/a.jpg"), "a");
        tree.file(QStringLiteral("source/photos/album-small/b.jpg"), "b");
        tree.symlink(QStringLiteral("source/photos/album-0/latest"), QStringLiteral("photo-1.jpg"));
        original = contentsBelow(tree.path(QStringLiteral("source/photos")));
    }

    static constexpr int folders = 4;
    static constexpr int filesPerFolder = 60;
    TempTree tree;
    QMap<QString, QByteArray> original;
};

// A copy killed part of the way leaves its folder under its final name; the pass at the next
// start removes what of it the copy wrote, and only that. What a person saved into the folder
// meanwhile stays, with the folders that hold it, and so does a copy whose source has since
// changed; a move across volumes cut off after its copy loses the copy and keeps its source; of a
// merge into an existing folder only the folder it was making goes; a complete copy is never
// touched, neither one whose record outlived it nor one another program finished after the kill.
// The source is whole every time.
TEST_F(KilledFolderCopyTest, TheNextStartRemovesWhatTheKilledCopyWrote)
{
    ScratchVolume volume(64 * 1024 * 1024);
    // otherProgramFinishes: cp, as a person runs it, copies the source into the killed copy's
    // folder, whose top stays at the 0700 the copy made it with. recordStays: the copy ended,
    // but was killed before its record went (the record is written as it would have stayed).
    enum class After { nothing, personSaves, sourceChanges, otherProgramFinishes, recordStays };
    struct Case
    {
        const char *name;
        int stop;
        Transfer transfer = Transfer::copy;
        bool named = false;
        After after = After::nothing;
    };
    const QString source = tree.path(QStringLiteral("source/photos"));
    for (const Case &c : {Case{"killed midway", 150}, Case{"killed midway, named temporaries", 150, Transfer::copy, true},
                          Case{"a person saved files into it", 150, Transfer::copy, false, After::personSaves},
                          Case{"a source file changed", 150, Transfer::copy, false, After::sourceChanges},
                          Case{"a move cut off after its copy", -1, Transfer::move},
                          Case{"a merge into an existing folder", 150, Transfer::merge}, Case{"complete", 1000000},
                          Case{"finished by another program after the kill", 150, Transfer::copy, false,
                               After::otherProgramFinishes},
                          Case{"killed after its last entry, before the record went", 1000000, Transfer::copy, false,
                               After::recordStays}}) {
        SCOPED_TRACE(c.name);
        removeCopyRecords();
        const bool move = c.transfer == Transfer::move;
        if (move && !volume.isMounted()) {
            std::cout << "skipped '" << c.name << "': " << volume.message().toStdString() << std::endl;
            continue;
        }
        const QString folder = move ? volume.path(QStringLiteral("moved")) : tree.path(QStringLiteral("copies"));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/photos");
        if (c.transfer == Transfer::merge) {
            ASSERT_TRUE(writeCopyTestFile(target + QStringLiteral("/existing.txt"), "mine"));
            ASSERT_TRUE(writeCopyTestFile(target + QStringLiteral("/album-small/mine.txt"), "mine"));
        }
        const char reported = runChildKilledAt(source, target, c.stop, c.transfer, c.named);
        ASSERT_EQ(reported, c.stop > 1000 ? 'd' : 'k');
        if (c.after == After::otherProgramFinishes) {
            ASSERT_LT(contentsBelow(target).size(), original.size()) << "the copy was cut off part of the way";
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), source + QStringLiteral("/."), target}), 0);
            ASSERT_EQ(modeOf(target), mode_t(0700));
        }
        if (c.after == After::recordStays) {
            WriterProcess killed;
            killed.end();
            WorkingItemRecord contents;
            contents.copiedFrom = QFile::encodeName(source);
            ASSERT_FALSE(WriterProcess::recordItem(target, killed.identity(), contents).isEmpty());
        }
        if (c.after == After::otherProgramFinishes || c.after == After::recordStays) {
            PartialFiles::removeAbandonedCopies();
            EXPECT_EQ(contentsBelow(target), original) << "a finished copy stays whole";
            EXPECT_EQ(modeOf(target), mode_t(0755)) << "and has its source's mode";
            EXPECT_EQ(copyRecordFiles(), QStringList()) << "its record goes";
            EXPECT_EQ(contentsBelow(source), original) << "the source is whole";
            continue;
        }
        if (reported == 'd') {
            PartialFiles::removeAbandonedCopies();
            EXPECT_EQ(contentsBelow(target), original) << "a complete copy stays whole";
            EXPECT_EQ(modeOf(target), mode_t(0755));
            EXPECT_EQ(copyRecordFiles(), QStringList()) << "a complete copy keeps no record";
            continue;
        }
        const QMap<QString, QByteArray> left = contentsBelow(target);
        ASSERT_TRUE(exists(target)) << "the kill left the copy's folder";
        EXPECT_EQ(copyRecordFiles().size(), c.named ? 2 : 1) << "the folder is recorded (and the copy's temporaries)";
        if (!move) {
            ASSERT_LT(left.size(), original.size()) << "the copy was cut off part of the way";
        }

        if (c.transfer == Transfer::merge) {
            PartialFiles::removeAbandonedCopies();
            EXPECT_EQ(readFile(target + QStringLiteral("/existing.txt")), "mine");
            EXPECT_EQ(readFile(target + QStringLiteral("/album-small/mine.txt")), "mine");
            int made = 0;
            for (const QString &name : entriesOf(target)) {
                if (name == QStringLiteral("existing.txt") || name == QStringLiteral("album-small"))
                    continue;
                ++made;
                EXPECT_EQ(contentsBelow(target + '/' + name), contentsBelow(source + '/' + name))
                    << name.toStdString() << ": a folder the merge made is whole or gone";
            }
            EXPECT_LT(made, folders) << "the folder the kill cut off went";
            EXPECT_EQ(copyRecordFiles(), QStringList());
            EXPECT_EQ(contentsBelow(source), original) << "the source is whole";
            continue;
        }

        QMap<QString, QByteArray> stays;
        QString changed; // in the source, since the kill
        if (c.after == After::personSaves) {
            // Into a folder the copy made, under a name the source has too, and a folder of their own.
            const QString album = target + QStringLiteral("/album-0");
            ASSERT_TRUE(QDir().mkpath(album));
            const QString mine = album + QStringLiteral("/photo-59.jpg");
            QFile::remove(mine);
            ASSERT_TRUE(writeCopyTestFile(mine, "my own photo"));
            ASSERT_TRUE(writeCopyTestFile(target + QStringLiteral("/mine/list.txt"), "my list"));
            stays = {{"album-0", "<folder>"}, {"album-0/photo-59.jpg", "my own photo"}, {"mine", "<folder>"},
                     {"mine/list.txt", "my list"}};
        } else if (c.after == After::sourceChanges) {
            const auto copied = std::find_if(left.keyValueBegin(), left.keyValueEnd(),
                                             [](const auto &entry) { return entry.first.endsWith(".jpg"); });
            ASSERT_NE(copied, left.keyValueEnd()) << "the copy wrote a file before the kill";
            changed = copied->first;
            ASSERT_TRUE(writeCopyTestFile(source + '/' + changed, "changed since"));
            stays = {{changed.section('/', 0, 0), "<folder>"}, {changed, copied->second}};
        }
        PartialFiles::removeAbandonedCopies();
        EXPECT_EQ(contentsBelow(target), stays);
        EXPECT_EQ(exists(target), !stays.isEmpty());
        EXPECT_EQ(copyRecordFiles().size(), c.named ? 1 : 0) << "the folder's record goes (the temporaries' stays)";
        QMap<QString, QByteArray> expectedSource = original;
        if (!changed.isEmpty())
            expectedSource[changed] = "changed since";
        EXPECT_EQ(contentsBelow(source), expectedSource) << "the source is whole";
        if (!changed.isEmpty()) {
            ASSERT_TRUE(writeCopyTestFile(source + '/' + changed, original[changed]));
        }
    }
}

} // namespace
