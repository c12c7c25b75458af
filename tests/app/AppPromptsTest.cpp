#include "app/AppPrompts.h"
#include "platform/L10n.h"
#include "support/EventLoop.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QPushButton *buttonTitled(QWidget *dialog, const QString &title)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// The name prompt of Save Workspace Set shows its Save and Cancel buttons, clear of the field,
// and each of them answers.
TEST(AppPromptsTest, TheWorkspaceSetNamePromptShowsSaveAndCancel)
{
    const struct
    {
        const char *button;
        bool saved;
    } cases[] = {{"common.save", true}, {"common.cancel", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        auto window = std::make_unique<QWidget>();
        window->resize(600, 400);
        window->show();
        std::optional<std::pair<bool, QString>> answer;
        AppPrompts::standard().workspaceSetName(window.get(), QStringLiteral("Morning"),
                                                [&answer](bool saved, const QString &name) { answer = {saved, name}; });
        auto *dialog = window->findChild<QDialog *>(QStringLiteral("saveWorkspaceSetDialog"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("workspaceSetNameField"));
        ASSERT_NE(field, nullptr);
        QPushButton *button = buttonTitled(dialog, L10n::text(QString::fromLatin1(c.button)));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(QRect(field->mapTo(dialog, QPoint()), field->size())
                         .intersects(QRect(button->mapTo(dialog, QPoint()), button->size())))
            << "the field must not cover the button";

        field->setText(QStringLiteral("Evening"));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(answer.has_value()); }));
        EXPECT_EQ(answer->first, c.saved);
        if (c.saved) {
            EXPECT_EQ(answer->second, QStringLiteral("Evening"));
        }
    }
}

// Typing the start of a recent folder completes it inline; one Return goes there.
TEST(AppPromptsTest, OneReturnGoesToAFolderCompletedFromTheRecentOnes)
{
    auto window = std::make_unique<QWidget>();
    window->resize(600, 400);
    window->show();
    std::optional<std::pair<bool, QString>> answer;
    int answers = 0;
    AppPrompts::standard().goToFolder(window.get(), QString(), {QStringLiteral("/srv/projects/alpha")},
                                      [&](bool go, const QString &path) {
                                          answer = {go, path};
                                          ++answers;
                                      });
    auto *dialog = window->findChild<QDialog *>(QStringLiteral("goToFolderDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *field = dialog->findChild<QComboBox *>();
    ASSERT_NE(field, nullptr);
    // A screen reader reads the field by its name.
    for (QWidget *part : {static_cast<QWidget *>(field), static_cast<QWidget *>(field->lineEdit())}) {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(part);
        ASSERT_NE(reader, nullptr);
        EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty()) << part->metaObject()->className();
    }
    QTest::keyClicks(field->lineEdit(), QStringLiteral("/srv/pro"));
    ASSERT_EQ(field->lineEdit()->text(), QStringLiteral("/srv/projects/alpha")) << "completed inline";

    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(answer.has_value()) << "the Return itself goes, not a later one";
    EXPECT_TRUE(answer->first);
    EXPECT_EQ(answer->second, QStringLiteral("/srv/projects/alpha"));
    drainEvents();
    EXPECT_EQ(answers, 1);
}

} // namespace
