#include "rename/ui/SmartRenameWindowController.h"

#include "support/EventLoop.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class SmartRenameWindowTest : public testing::Test
{
protected:
    SmartRenameWindowController::ApplyHandler handler;
    SmartRenameSourceItems received;

    void SetUp() override
    {
        SmartRenameWindowController::setContentFactory(
            [this](const SmartRenameSourceItems &items, SmartRenameWindowController::ApplyHandler onApply,
                   SmartRenameWindowController &) {
                received = items;
                handler = std::move(onApply);
                return new QWidget;
            });
    }
    void TearDown() override { SmartRenameWindowController::setContentFactory({}); }
};

TEST_F(SmartRenameWindowTest, TheContentAppliesOnceAndTheSheetThenEnds)
{
    QWidget parent;
    parent.show();
    const SmartRenameSourceItems items{{QUrl::fromLocalFile(QStringLiteral("/x/a")), QStringLiteral("a"), {}, false}};
    int applied = 0;
    QPointer<SmartRenameWindowController> window = SmartRenameWindowController::make(
        items, [&](const SmartRenamePreviewResults &) { ++applied; }, &parent);
    ASSERT_TRUE(window);
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Smart Rename…"));
    EXPECT_EQ(window->minimumSize(), QSize(1100, 620));
    window->beginSheet();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);

    handler({});
    handler({});
    EXPECT_EQ(applied, 1);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); })) << "the sheet ended and went away";
    handler({});
    EXPECT_EQ(applied, 1);
}

TEST_F(SmartRenameWindowTest, CancelAppliesNothingAndNoContentMeansNoWindow)
{
    int applied = 0;
    QPointer<SmartRenameWindowController> window =
        SmartRenameWindowController::make({}, [&](const SmartRenamePreviewResults &) { ++applied; }, nullptr);
    ASSERT_TRUE(window);
    window->beginSheet();
    window->endSheet();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(applied, 0);

    SmartRenameWindowController::setContentFactory({});
    EXPECT_EQ(SmartRenameWindowController::make({}, {}, nullptr), nullptr);
}

} // namespace
