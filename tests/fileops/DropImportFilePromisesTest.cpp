#include "DropImportFakes.h"

#include "fileops/DropImportFilePromises.h"
#include "fileops/DropImportResolver.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFileInfo>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

class DropImportFilePromisesTest : public ::testing::Test
{
protected:
    // The failure alert is posted to the queue after the completion; it runs here, while this
    // case's alert still exists, never in a later case.
    ~DropImportFilePromisesTest() override { drainEvents(); }

    void SetUp() override
    {
        services = testServices(time, runner, &alert, tree.folder(QStringLiteral("staging")));
        services.promiseReader = &promises;
        services.promisedFileWaitSeconds = 0.2;
    }

    std::shared_ptr<FakePromiseReceiver> addReceiver()
    {
        auto receiver = std::make_shared<FakePromiseReceiver>();
        promises.list.append(receiver);
        return receiver;
    }

    void drop()
    {
        QMimeData mime;
        mime.setData("x-test/promise", "");
        DropImportResolver::resolveURLs(mime, nullptr, recorder.completion(), services);
    }

    QStringList deliveredNames(int index = 0)
    {
        QStringList names;
        for (const QUrl &url : recorder.deliveries.value(index).urls)
            names.append(url.fileName());
        return names;
    }

    TempTree tree;
    FakeTime time;
    InlineRunner runner;
    CountingAlert alert;
    FakePromiseReader promises;
    RecordingCompletion recorder;
    DropImportServices services;
};

TEST_F(DropImportFilePromisesTest, TwoReceiversThatAnswerFinishAtOnceInArrivalOrder)
{
    auto first = addReceiver();
    auto second = addReceiver();
    testing::internal::CaptureStdout();
    drop();
    EXPECT_EQ(DropImportResolver::activePromiseSessionCount(), 1);
    EXPECT_EQ(first->destination(), second->destination());
    second->answer(QStringLiteral("two.jpg"));
    first->answer(QStringLiteral("one.jpg"));
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_EQ(deliveredNames(), QStringList({"two.jpg", "one.jpg"}));
    EXPECT_TRUE(recorder.deliveries.first().staged);
    EXPECT_TRUE(log.contains("resolvePromisedFiles: finish reason=all-receivers-completed count=2"));
    EXPECT_TRUE(log.contains("resolveURLs.finish reason=file-promise count=2"));
    EXPECT_EQ(DropImportResolver::activePromiseSessionCount(), 0);
    EXPECT_EQ(time.pendingCount(), 0) << "the deadline is cancelled once finished";

    const QString folder = first->destination();
    recorder.deliveries.first().cleanup();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(DropImportFilePromisesTest, AReceiverThatNeverAnswersEndsAtTheDeadlineExactlyOnce)
{
    auto answering = addReceiver();
    auto silent = addReceiver();
    testing::internal::CaptureStdout();
    drop();
    answering->answer(QStringLiteral("early.png"));
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return QFileInfo::exists(answering->destination() + "/early.png");
    }));
    // Let the answer be recorded before the deadline comes.
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    EXPECT_TRUE(recorder.deliveries.isEmpty());

    time.advance(3999);
    drainEvents();
    EXPECT_TRUE(recorder.deliveries.isEmpty());
    time.advance(1);
    drainEvents();
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_EQ(deliveredNames(), QStringList({"early.png"}));

    // A late answer is dropped: no second delivery.
    silent->answer(QStringLiteral("late.png"));
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    time.advance(10000);
    drainEvents();
    EXPECT_EQ(recorder.deliveries.size(), 1);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains("resolvePromisedFiles: finish reason=timeout count=1"));
    EXPECT_EQ(log.count("resolvePromisedFiles: finish reason="), 1);
    EXPECT_EQ(DropImportResolver::activePromiseSessionCount(), 0);

    // A finished import is not kept alive by the reader its silent receiver still holds: once
    // the drag lets its receivers go, they are gone.
    const std::weak_ptr<FakePromiseReceiver> watched = silent;
    answering.reset();
    silent.reset();
    promises.list.clear();
    drainEvents();
    EXPECT_TRUE(watched.expired());
}

TEST_F(DropImportFilePromisesTest, NothingArrivingEndsEmptyWithTheAlertAndNoFolderLeft)
{
    addReceiver();
    drop();
    time.advance(4000);
    drainEvents();
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_EQ(alert.shown, 1);
    EXPECT_TRUE(stagingFolders(tree.path("staging")).isEmpty());
}

TEST_F(DropImportFilePromisesTest, FilesOutsideTheStagingFolderAndErrorsAreRefused)
{
    auto escaping = addReceiver();
    auto failing = addReceiver();
    auto unreachable = addReceiver();
    const QString outside = tree.file("outside.txt", "private");
    testing::internal::CaptureStdout();
    drop();
    escaping->report(QUrl::fromLocalFile(escaping->destination() + "/../outside.txt"), std::nullopt);
    failing->answerError();
    unreachable->answer(QStringLiteral("never.png"), false);
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_TRUE(log.contains("file outside the staging folder refused"));
    EXPECT_TRUE(log.contains("receiver error domain=TestDomain code=7"));
    EXPECT_TRUE(log.contains("file not reachable in time"));
    EXPECT_TRUE(log.contains("finish reason=all-receivers-completed count=0"));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(DropImportFilePromisesTest, ALinkedSubfolderLeadingOutIsRefused)
{
    const QString outside = tree.folder("elsewhere");
    tree.file("elsewhere/secret.txt", "x");
    auto receiver = addReceiver();
    drop();
    ASSERT_TRUE(QFile::link(outside, receiver->destination() + "/sub"));
    receiver->report(QUrl::fromLocalFile(receiver->destination() + "/sub/secret.txt"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside + "/secret.txt"));
}

TEST_F(DropImportFilePromisesTest, NoStagingFolderEndsAtOnceWithNothing)
{
    addReceiver();
    services.staging = DropStagingArea(tree.path("missing/base"));
    testing::internal::CaptureStdout();
    drop();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_FALSE(log.contains("resolvePromisedFiles: start"));
    EXPECT_EQ(DropImportResolver::activePromiseSessionCount(), 0);
}

TEST_F(DropImportFilePromisesTest, ReceiverWithTwoFilesCountsAsAnsweredAtItsFirst)
{
    auto receiver = addReceiver();
    drop();
    receiver->answer(QStringLiteral("1.png"));
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    receiver->answer(QStringLiteral("2.png"));
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    EXPECT_EQ(recorder.deliveries.size(), 1);
    EXPECT_EQ(deliveredNames(), QStringList({"1.png"}));
}

} // namespace
