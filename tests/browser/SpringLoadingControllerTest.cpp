#include "browser/SpringLoadingController.h"

#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Writes each call with the fake clock's time in milliseconds since the test began.
class Recorder : public QObject, public SpringLoadingDelegate
{
public:
    explicit Recorder(FakeTime &time) : m_time(time), m_start(time.now()) {}
    QStringList calls;

    void springLoadingBlink(bool on) override { record(on ? QStringLiteral("on") : QStringLiteral("off")); }
    void springLoadingActivate(const FileItemPtr &folder) override { record(QStringLiteral("open ") + folder->name()); }
    void springLoadingClear() override { record(QStringLiteral("clear")); }

private:
    void record(const QString &what) { calls << what + QLatin1Char('@') + QString::number(m_start.msecsTo(m_time.now())); }
    FakeTime &m_time;
    QDateTime m_start;
};

class SpringLoadingControllerTest : public testing::Test
{
protected:
    TempTree tree;
    FakeTime time;
    Recorder recorder{time};
    std::unique_ptr<SpringLoadingController> controller = std::make_unique<SpringLoadingController>(time);

    void SetUp() override { controller->setDelegate(&recorder, &recorder); }
    FileItemPtr folder(const QString &name) { return FileItem::make(QUrl::fromLocalFile(tree.folder(name))); }
};

TEST_F(SpringLoadingControllerTest, ARestingDragBlinksTwiceAndOpensTheFolderOnceAtNineTenths)
{
    const FileItemPtr a = folder(QStringLiteral("A"));
    controller->updateHoverFolder(a, {});
    for (int i = 0; i < 8; ++i) {
        time.advance(100);
        // Updates over the same folder change nothing: the delay runs from the first one.
        controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    }
    time.advance(400);
    EXPECT_EQ(recorder.calls, (QStringList{"on@500", "off@600", "on@700", "off@800", "open A@900"}));
    EXPECT_EQ(controller->currentHoverFolder(), nullptr);
}

TEST_F(SpringLoadingControllerTest, AnotherFolderClearsTheBlinkAndStartsAFreshHover)
{
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(650);
    controller->updateHoverFolder(folder(QStringLiteral("B")), {});
    time.advance(900);
    EXPECT_EQ(recorder.calls, (QStringList{"on@500", "off@600", "clear@650", "on@1150", "off@1250", "on@1350",
                                           "off@1450", "open B@1550"}));
}

TEST_F(SpringLoadingControllerTest, NothingOrAFileUnderTheDragCancels)
{
    const QString file = tree.file(QStringLiteral("note.txt"));
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(550);
    controller->updateHoverFolder(FileItem::make(QUrl::fromLocalFile(file)), {});
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(300);
    controller->updateHoverFolder(nullptr, {});
    time.advance(2000);
    EXPECT_EQ(recorder.calls, (QStringList{"on@500", "clear@550", "clear@850"}));
    EXPECT_EQ(time.pendingCount(), 0);
}

TEST_F(SpringLoadingControllerTest, ADraggedFolderNeverOpens)
{
    const FileItemPtr a = folder(QStringLiteral("A"));
    controller->updateHoverFolder(a, {a->url()});
    time.advance(2000);
    EXPECT_TRUE(recorder.calls.isEmpty());
    // Over a folder that is already blinking, being among the dragged items cancels it.
    controller->updateHoverFolder(a, {});
    time.advance(500);
    controller->updateHoverFolder(a, {a->url()});
    time.advance(2000);
    EXPECT_EQ(recorder.calls, (QStringList{"on@2500", "clear@2500"}));
}

TEST_F(SpringLoadingControllerTest, AnAliasToAFolderNeverOpens)
{
    const QString target = tree.folder(QStringLiteral("A"));
    const FileItemPtr alias = FileItem::make(QUrl::fromLocalFile(tree.symlink(QStringLiteral("link"), target)));
    ASSERT_TRUE(alias->isNavigableFolder());
    controller->updateHoverFolder(alias, {});
    time.advance(2000);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(SpringLoadingControllerTest, CancelDuringTheBlinkClearsAtOnceAndStopsTheTimers)
{
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(720);
    controller->cancel();
    controller->cancel(); // nothing hovered any more: no second clear
    time.advance(2000);
    EXPECT_EQ(recorder.calls, (QStringList{"on@500", "off@600", "on@700", "clear@720"}));
}

TEST_F(SpringLoadingControllerTest, TheSameFolderAfterOpeningStartsANewCycle)
{
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(900);
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(900);
    EXPECT_EQ(recorder.calls.filter(QStringLiteral("open")), (QStringList{"open A@900", "open A@1800"}));
}

TEST_F(SpringLoadingControllerTest, GoingAwayClearsTheDelegateAndLeavesNoTimerBehind)
{
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    time.advance(550);
    controller.reset();
    time.advance(2000);
    EXPECT_EQ(recorder.calls, (QStringList{"on@500", "clear@550"}));
}

TEST_F(SpringLoadingControllerTest, AGoneDelegateIsNotCalled)
{
    auto owner = std::make_unique<Recorder>(time);
    controller->setDelegate(owner.get(), owner.get());
    controller->updateHoverFolder(folder(QStringLiteral("A")), {});
    owner.reset();
    time.advance(2000); // would crash on a dangling delegate
    EXPECT_EQ(controller->currentHoverFolder(), nullptr);
}

} // namespace
