#include "pane/ViewFocusGate.h"

#include "support/EventLoop.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Moves of the keys asked for while a popup, or a menu bar in its keyboard mode (F10, or Escape
// out of one of its menus), holds the keys wait until they are free: then the gate's own move
// runs once, followed by each waiting move whose owner still lives, in the order asked.
TEST(ViewFocusGateTest, AMoveWaitsWhileAPopupOrAMenuBarHoldsTheKeys)
{
    for (const bool menuBar : {false, true}) {
        SCOPED_TRACE(menuBar ? "a menu bar in its keyboard mode" : "a popup");
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new QMenuBar(&window);
        bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Close"));
        layout->setMenuBar(bar);
        auto *field = new QLineEdit(&window);
        layout->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));

        QStringList runs;
        ViewFocusGate gate([&] { runs << QStringLiteral("focusAgain"); }, nullptr);
        QObject owner;
        std::unique_ptr<QFrame> popup;
        if (menuBar) {
            bar->setFocus(Qt::MenuBarFocusReason);
            ASSERT_TRUE(waitUntil([&] { return bar->hasFocus(); }));
        } else {
            popup = std::make_unique<QFrame>(&window, Qt::Popup);
            popup->resize(60, 30);
            popup->show();
            ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == popup.get(); }));
        }

        EXPECT_FALSE(gate.mayFocusNow(&owner, [&] { runs << QStringLiteral("first"); }));
        EXPECT_FALSE(gate.mayFocusNow(&owner, [&] { runs << QStringLiteral("second"); }));
        {
            QObject gone;
            EXPECT_FALSE(gate.mayFocusNow(&gone, [&] { runs << QStringLiteral("gone"); }));
        }
        EXPECT_FALSE(gate.mayFocusNow());
        drainEvents();
        EXPECT_TRUE(runs.isEmpty()) << runs.join(", ").toStdString();

        if (menuBar)
            field->setFocus(Qt::MenuBarFocusReason);
        else
            popup->close();
        const QStringList expected{QStringLiteral("focusAgain"), QStringLiteral("first"), QStringLiteral("second")};
        EXPECT_TRUE(waitUntil([&] { return runs == expected; })) << runs.join(", ").toStdString();
        drainEvents();
        EXPECT_EQ(runs, expected) << "ran more than once";
        EXPECT_TRUE(gate.mayFocusNow());
    }
}

} // namespace
