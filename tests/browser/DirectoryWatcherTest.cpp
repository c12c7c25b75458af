#include "browser/DirectoryWatcher.h"
#include "platform/DirectoryEventSource.h"
#include "platform/MainQueue.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openInotifyInstances()
{
    int count = 0;
    for (const QFileInfo &entry : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files)) {
        if (entry.symLinkTarget().contains("inotify") || QFile::symLinkTarget(entry.filePath()).contains("inotify"))
            ++count;
        else {
            char target[256] = {};
            const ssize_t n = ::readlink(QFile::encodeName(entry.filePath()).constData(), target, sizeof target - 1);
            if (n > 0 && QByteArray(target, int(n)).contains("inotify"))
                ++count;
        }
    }
    return count;
}

// Counts callbacks and whether each came on the main thread.
struct Recorder
{
    int calls = 0;
    bool allOnMainThread = true;
    std::function<void()> callback()
    {
        return [this] {
            ++calls;
            allOnMainThread = allOnMainThread && MainQueue::isMainThread();
        };
    }
};

class DirectoryWatcherTest : public ::testing::Test
{
protected:
    // Performs change, then waits for a callback and lets any stray second delivery arrive.
    int callbacksFor(const std::function<void()> &change)
    {
        recorder.calls = 0;
        change();
        waitUntil([&] { return recorder.calls > 0; }, 3000);
        drainEvents();
        return recorder.calls;
    }

    TempTree tree;
    Recorder recorder;
};

TEST_F(DirectoryWatcherTest, EachChangeOfTheFolderGivesOneCallbackOnTheMainThread)
{
    const QString folder = tree.folder("watched");
    tree.file("watched/existing.txt", "old");
    DirectoryWatcher watcher(QUrl::fromLocalFile(folder), recorder.callback());
    watcher.start();
    ASSERT_TRUE(watcher.isWatching());

    EXPECT_EQ(callbacksFor([&] { tree.file("watched/created.txt"); }), 1);
    EXPECT_EQ(callbacksFor([&] { QFile::remove(tree.path("watched/created.txt")); }), 1);
    EXPECT_EQ(callbacksFor([&] {
                  QFile::rename(tree.path("watched/existing.txt"), tree.path("watched/renamed.txt"));
              }),
              1);
    EXPECT_EQ(callbacksFor([&] { QDir(folder).removeRecursively(); }), 1);
    EXPECT_TRUE(recorder.allOnMainThread);
}

// Writing into a file, or changing its attributes, is no change of the folder's entries: the
// watcher's owner hears of it by name alone, and only when it asked to.
TEST_F(DirectoryWatcherTest, WritingIntoAFileOfTheFolderIsReportedByNameOnly)
{
    const QString folder = tree.folder("watched");
    tree.file("watched/data.txt", "1");
    tree.file("watched/touched.txt", "2");
    QSet<QByteArray> changed;
    DirectoryWatcher watcher(QUrl::fromLocalFile(folder), recorder.callback(),
                             [&](const QList<QByteArray> &names) { changed.unite(QSet<QByteArray>(names.cbegin(), names.cend())); });
    DirectoryWatcher namesOnly(QUrl::fromLocalFile(folder), recorder.callback());
    watcher.start();
    namesOnly.start();
    QFile file(tree.path("watched/data.txt"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(tree.path("watched/touched.txt")).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_TRUE(waitUntil([&] { return changed == QSet<QByteArray>{"data.txt", "touched.txt"}; }));
    // A change that is reported, made afterwards, proves the earlier ones were read and did not
    // count as changes of the entries, for either watcher.
    EXPECT_EQ(callbacksFor([&] { tree.file("watched/marker"); }), 2);
}

TEST_F(DirectoryWatcherTest, RenamingTheFolderItselfIsReported)
{
    const QString folder = tree.folder("before");
    DirectoryWatcher watcher(QUrl::fromLocalFile(folder), recorder.callback());
    watcher.start();
    EXPECT_EQ(callbacksFor([&] { QDir().rename(folder, tree.path("after")); }), 1);
}

TEST_F(DirectoryWatcherTest, ManyQuickChangesMayMergeButAreNeverLost)
{
    const QString folder = tree.folder("busy");
    DirectoryWatcher watcher(QUrl::fromLocalFile(folder), recorder.callback());
    watcher.start();
    for (int i = 0; i < 50; ++i)
        tree.file(QString("busy/f%1").arg(i));
    ASSERT_TRUE(waitUntil([&] { return recorder.calls > 0; }));
    drainEvents();
    EXPECT_GE(recorder.calls, 1);
    EXPECT_LT(recorder.calls, 50);
}

TEST_F(DirectoryWatcherTest, MissingFolderLogsOnceAndNeverCallsBack)
{
    const QString missing = tree.path("absent");
    DirectoryWatcher watcher(QUrl::fromLocalFile(missing), recorder.callback());
    testing::internal::CaptureStderr();
    watcher.start();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, "Failed to open directory for watching: " + missing.toStdString() + "\n");
    EXPECT_LT(watcher.fileDescriptor(), 0);
    EXPECT_FALSE(watcher.isWatching());
    tree.folder("absent");
    tree.file("absent/new");
    drainEvents();
    EXPECT_EQ(recorder.calls, 0);
}

TEST_F(DirectoryWatcherTest, StartingTwiceKeepsOneWatch)
{
    const QString folder = tree.folder("twice");
    const int before = DirectoryEventSource::shared().kernelWatchCount();
    DirectoryWatcher watcher(QUrl::fromLocalFile(folder), recorder.callback());
    watcher.start();
    const int descriptor = watcher.fileDescriptor();
    watcher.start();
    EXPECT_EQ(watcher.fileDescriptor(), descriptor);
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), before + 1);
    EXPECT_EQ(callbacksFor([&] { tree.file("twice/x"); }), 1);
}

TEST_F(DirectoryWatcherTest, NoCallbackAfterStopEvenForEarlierChanges)
{
    const QString folder = tree.folder("stopped");
    DirectoryWatcher watcher(QUrl::fromLocalFile(folder), recorder.callback());
    watcher.start();
    tree.file("stopped/just-before");
    watcher.stop();
    EXPECT_EQ(watcher.fileDescriptor(), -1);
    drainEvents();
    EXPECT_EQ(recorder.calls, 0);
}

TEST_F(DirectoryWatcherTest, TwoHundredWatchersShareOneInstanceAndReleaseTheirWatches)
{
    std::vector<std::unique_ptr<DirectoryWatcher>> watchers;
    std::vector<int> calls(200, 0);
    const QString shared = tree.folder("shared");
    // 100 watchers of distinct folders and 100 of one folder, with one kernel watch for those.
    for (int i = 0; i < 200; ++i) {
        const QString folder = i < 100 ? tree.folder(QString("f%1").arg(i)) : shared;
        watchers.push_back(std::make_unique<DirectoryWatcher>(QUrl::fromLocalFile(folder), [&calls, i] { ++calls[size_t(i)]; }));
        watchers.back()->start();
    }
    EXPECT_EQ(openInotifyInstances(), 1);
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), 101);

    tree.file("f7/new");
    tree.file("shared/new");
    ASSERT_TRUE(waitUntil([&] { return calls[7] > 0 && calls[199] > 0; }));
    drainEvents();
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(calls[size_t(i)], (i == 7 || i >= 100) ? 1 : 0) << i;

    // Navigating back and forth: releasing watchers gives their kernel watches back.
    watchers.resize(150);
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), 101);
    watchers.clear();
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), 0);
    EXPECT_EQ(openInotifyInstances(), 1);
}

TEST_F(DirectoryWatcherTest, AWatcherMayBeDestroyedFromItsOwnCallback)
{
    const QString folder = tree.folder("self");
    std::unique_ptr<DirectoryWatcher> watcher;
    int calls = 0;
    watcher = std::make_unique<DirectoryWatcher>(QUrl::fromLocalFile(folder), [&] {
        ++calls;
        watcher.reset();
    });
    watcher->start();
    tree.file("self/x");
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    tree.file("self/y");
    drainEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace
