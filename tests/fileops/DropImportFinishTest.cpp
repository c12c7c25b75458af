#include "DropImportFakes.h"

#include "support/EventLoop.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace DropImportResolver;

TEST(DropImportFinishTest, DeliversDirectlyOnTheMainThreadAndQueuedFromOthers)
{
    CountingAlert alert;
    RecordingCompletion recorder;
    DropImportServices services;
    services.alertPresenter = &alert;
    const auto context = std::make_shared<const ImportContext>(ImportContext{services, recorder.completion()});
    bool cleanedUp = false;
    const Cleanup cleanup = [&] { cleanedUp = true; };

    testing::internal::CaptureStdout();
    finish({QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b")}, true, cleanup, "file-promise", context);
    ASSERT_EQ(recorder.deliveries.size(), 1);

    std::unique_ptr<QThread> worker(QThread::create([&] { finish({}, true, cleanup, "none", context); }));
    worker->start();
    worker->wait();
    EXPECT_EQ(recorder.deliveries.size(), 1);
    drainEvents();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

    ASSERT_EQ(recorder.deliveries.size(), 2);
    EXPECT_TRUE(recorder.deliveries.at(1).onMainThread);
    EXPECT_TRUE(recorder.deliveries.at(1).cleanup) << "handed on unchanged";
    EXPECT_FALSE(cleanedUp) << "finish never runs the clean-up itself";
    EXPECT_TRUE(log.contains("[DropDebug] resolveURLs.finish reason=file-promise count=2 mainThread=true\n"
                             "[DropDebug] resolveURLs.finish.main reason=file-promise count=2 mode=direct"));
    EXPECT_TRUE(log.contains("[DropDebug] resolveURLs.finish reason=none count=0 mainThread=false"));
    EXPECT_TRUE(log.contains("[DropDebug] resolveURLs.finish.main reason=none count=0 mode=async"));
    EXPECT_EQ(alert.shown, 1) << "only the empty delivery is followed by the alert";
}

} // namespace
