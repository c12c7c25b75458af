// A copy or a move across volumes that is killed part of the way leaves nothing behind: no
// partial file under a final name, and no file at all where the file system makes unnamed files;
// where it cannot, the temporary file left behind is removed by the next listing of its folder.
// The copying runs in a child process (this test program run again with one disabled case
// selected), which is killed with SIGKILL at chosen moments.
#include "fileops/DataCopier.h"
#include "fileops/ItemMover.h"
#include "fileops/PartialFiles.h"
#include "platform/InFlightFiles.h"
#include "platform/TemporaryName.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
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

// In the child: copies (or moves) VELLUMARCH_CRASH_SOURCE to VELLUMARCH_CRASH_TARGET, and at
// the cancel check numbered VELLUMARCH_CRASH_STOP (0: the first check that finds all the data
// written under the temporary name) writes 'k' to the parent and waits to be killed. A copy that
// ends first writes 'd'.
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
    int checks = 0;
    const DataCopier::CancelCheck check = [&] {
        ++checks;
        if (stop > 0 ? checks == stop : allWritten()) {
            const char killMe = 'k';
            if (::write(reportFd, &killMe, 1) == 1)
                for (;;)
                    ::pause();
        }
        return false;
    };
    DataCopier::Options options{check, false};
    options.unnamedFiles = qgetenv("VELLUMARCH_CRASH_NAMED") != "1";
    if (qgetenv("VELLUMARCH_CRASH_MOVE") == "1")
        ItemMover(check).move(QFile::encodeName(source), QFile::encodeName(target));
    else
        DataCopier(options).copy(QFile::encodeName(source), QFile::encodeName(target));
    const char done = 'd';
    ASSERT_EQ(::write(reportFd, &done, 1), 1);
}

// Runs the child up to its stop and kills it there. Returns what it reported: 'k' when it was
// killed at the stop, 'd' when the copy ended first.
char runChildKilledAt(const QString &source, const QString &target, int stop, bool move, bool named)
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
    qputenv("VELLUMARCH_CRASH_MOVE", move ? "1" : "0");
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
        const char reported = runChildKilledAt(tree.path(QStringLiteral("source/large.bin")), target, c.stop, c.move, c.named);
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
