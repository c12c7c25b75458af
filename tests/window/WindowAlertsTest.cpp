#include "window/WindowAlerts.h"
#include "support/EventLoop.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The rename question of a workspace tab or set opens with its name field holding the keyboard,
// so what is typed replaces the name and Return saves it.
TEST(WindowAlertsTest, ANameQuestionTakesTypedTextAndSavesItWithReturn)
{
    WindowAlerts::shared().reset();
    QWidget window;
    window.resize(600, 400);
    window.show();
    std::optional<QString> answer;
    bool answered = false;
    WindowAlerts::shared().promptName(&window, "Rename", "Old name", true, [&](std::optional<QString> name) {
        answer = name;
        answered = true;
    });
    auto *box = window.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(box->isVisible()); }));
    auto *field = qobject_cast<QLineEdit *>(box->focusWidget());
    ASSERT_NE(field, nullptr) << "the keyboard is not in the name field";
    QTest::keyClicks(field, "typed");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(answered); }));
    EXPECT_EQ(answer, std::optional<QString>("typed"));
}

} // namespace
