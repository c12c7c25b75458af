#include "archive/ArchiveProcessRegistry.h"
#include "archive/PaneArchiveController.h"
#include "platform/Progress.h"
#include "platform/ToolProcess.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"

#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The stand-in tool running on a worker, with its output collected.
class RunningTool
{
public:
    explicit RunningTool(const char *mode) : tool(std::make_shared<ToolProcess>())
    {
        ToolProcess::Request request;
        request.program = QStringLiteral(VELLUMARCH_FAKE_TOOL);
        request.arguments = {QString::fromLatin1(mode)};
        finished = QtConcurrent::run([this, request] {
            return tool->run(request, [this](const QByteArray &chunk) {
                QMutexLocker lock(&mutex);
                output += chunk;
            });
        });
        waitUntil([this] { return this->output_().contains("ready"); });
    }

    QByteArray output_() const
    {
        QMutexLocker lock(&mutex);
        return output;
    }

    ToolProcess::Result result()
    {
        waitUntil([this] { return finished.isFinished(); });
        return finished.result();
    }

    std::shared_ptr<ToolProcess> tool;
    QFuture<ToolProcess::Result> finished;
    mutable QMutex mutex;
    QByteArray output;
};

} // namespace

TEST(ArchiveProcessRegistryTest, AToolThatStopsOnTheInterruptGetsNoTerminate)
{
    FakeTime time;
    ArchiveProcessRegistry registry(time);
    const QUuid id = QUuid::createUuid();
    RunningTool running("wait");
    registry.registerArchiveProcess(id, running.tool);

    registry.cancelArchiveOperation(id);
    EXPECT_EQ(running.result().signal, SIGINT);
    time.advance(ArchiveProcessRegistry::kTerminateDelayMs);
    EXPECT_EQ(running.result().signal, SIGINT);
}

TEST(ArchiveProcessRegistryTest, AToolThatIgnoresTheInterruptIsTerminatedOneSecondLater)
{
    FakeTime time;
    ArchiveProcessRegistry registry(time);
    const QUuid id = QUuid::createUuid();
    RunningTool running("ignore-int");
    registry.registerArchiveProcess(id, running.tool);

    registry.cancelArchiveOperation(id);
    ASSERT_TRUE(waitUntil([&] { return running.output_().contains("INT"); }));
    time.advance(ArchiveProcessRegistry::kTerminateDelayMs - 1);
    EXPECT_TRUE(running.tool->isRunning());
    time.advance(1);
    EXPECT_EQ(running.result().signal, SIGTERM);
}

TEST(ArchiveProcessRegistryTest, CancelWithoutARunningToolDoesNothing)
{
    FakeTime time;
    ArchiveProcessRegistry registry(time);
    const QUuid id = QUuid::createUuid();
    registry.cancelArchiveOperation(id); // before launch: no entry
    EXPECT_EQ(time.pendingCount(), 0);

    RunningTool running("wait");
    registry.registerArchiveProcess(id, running.tool);
    running.tool->interrupt();
    running.result();
    registry.cancelArchiveOperation(id); // ended, entry not removed yet
    EXPECT_EQ(time.pendingCount(), 0);
    registry.registerArchiveProcess(id, nullptr);
    EXPECT_TRUE(registry.isEmpty());
}

TEST(ArchiveProcessRegistryTest, PanesNeverSignalEachOthersTools)
{
    FakeTime time;
    ArchiveProcessRegistry left(time);
    ArchiveProcessRegistry right(time);
    const QUuid leftID = QUuid::createUuid();
    const QUuid rightID = QUuid::createUuid();
    RunningTool leftTool("wait");
    RunningTool rightTool("wait");
    left.registerArchiveProcess(leftID, leftTool.tool);
    right.registerArchiveProcess(rightID, rightTool.tool);

    left.cancelArchiveOperation(rightID);
    right.cancelArchiveOperation(leftID);
    EXPECT_EQ(time.pendingCount(), 0);
    EXPECT_TRUE(leftTool.tool->isRunning());
    EXPECT_TRUE(rightTool.tool->isRunning());

    left.cancelArchiveOperation(leftID);
    EXPECT_EQ(leftTool.result().signal, SIGINT);
    EXPECT_TRUE(rightTool.tool->isRunning());
    right.cancelArchiveOperation(rightID);
    EXPECT_EQ(rightTool.result().signal, SIGINT);
}

TEST(ArchiveProcessRegistryTest, ProgressIsClampedAndFrozenAfterCancel)
{
    auto progress = Progress::create(100, Progress::Unit::Bytes);
    PaneArchiveController::reportArchiveProgress(progress, 0);
    PaneArchiveController::reportArchiveProgress(progress, -5);
    drainEvents();
    EXPECT_EQ(progress->completedUnitCount(), 0);
    PaneArchiveController::reportArchiveProgress(progress, 60);
    PaneArchiveController::reportArchiveProgress(progress, 60);
    drainEvents();
    EXPECT_EQ(progress->completedUnitCount(), 100);

    auto cancelled = Progress::create(100, Progress::Unit::Bytes);
    PaneArchiveController::applyArchiveProgress(*cancelled, 30);
    cancelled->cancel();
    PaneArchiveController::reportArchiveProgress(cancelled, 30);
    drainEvents();
    EXPECT_EQ(cancelled->completedUnitCount(), 30);
}
