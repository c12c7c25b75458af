#include "app/Application.h"
#include "platform/UserInputMonitor.h"
#include "support/EventLoop.h"
#include "support/ui/ReportedUserInput.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

// A shortcut that opens a dialog is the person's input while it acts, not for the dialog's whole
// life: what the program does while the dialog is open (a pane's settling or a paste's retries on
// a timer) is its own doing, and a press made in the dialog is an input of its own.
TEST(ApplicationInputTest, AShortcutThatOpensADialogCountsOnlyInTheEventLoopItCameIn)
{
    const ReportedUserInput reported;
    QMainWindow window;
    auto *action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    window.addAction(action);
    std::optional<bool> whenActing, onATimerMeanwhile, onTheDialogsButton, afterTheDialog;
    QObject::connect(action, &QAction::triggered, [&] {
        whenActing = UserInputMonitor::shared().isHandlingUserInput();
        QDialog dialog(&window);
        auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
            onTheDialogsButton = UserInputMonitor::shared().isHandlingUserInput();
            dialog.accept();
        });
        QTimer::singleShot(0, &dialog, [&] {
            onATimerMeanwhile = UserInputMonitor::shared().isHandlingUserInput();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        dialog.exec();
        afterTheDialog = UserInputMonitor::shared().isHandlingUserInput();
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return afterTheDialog.has_value(); }));
    EXPECT_EQ(whenActing, true);
    EXPECT_EQ(onATimerMeanwhile, false);
    EXPECT_EQ(onTheDialogsButton, true);
    EXPECT_EQ(afterTheDialog, true);
    EXPECT_FALSE(UserInputMonitor::shared().isHandlingUserInput());
}
