#include "app/AppPrompts.h"
#include "platform/L10n.h"

#include <QApplication>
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
        QTRY_VERIFY(answer.has_value());
        EXPECT_EQ(answer->first, c.saved);
        if (c.saved) {
            EXPECT_EQ(answer->second, QStringLiteral("Evening"));
        }
    }
}

} // namespace
