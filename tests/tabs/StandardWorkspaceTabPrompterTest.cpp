#include "tabs/StandardWorkspaceTabPrompter.h"
#include "platform/L10n.h"
#include "support/EventLoop.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Each name dialog opens with its name field holding the keyboard, the proposed name selected, so
// typing replaces it and Return saves what was typed. A screen reader names the field by the
// dialog's message above it.
TEST(StandardWorkspaceTabPrompterTest, TypingReplacesTheProposedNameAndReturnSavesIt)
{
    struct Case
    {
        const char *name;
        std::function<void(StandardWorkspaceTabPrompter &, QWidget *, std::optional<QString> &)> open;
        QString fieldName;
    };
    const std::vector<Case> cases = {
        {"rename",
         [](StandardWorkspaceTabPrompter &prompter, QWidget *window, std::optional<QString> &answer) {
             prompter.promptRename(window, "Old", [&answer](std::optional<QString> name) { answer = name; });
         },
         L10n::text(QStringLiteral("workspace.rename.prompt"))},
        {"set name",
         [](StandardWorkspaceTabPrompter &prompter, QWidget *window, std::optional<QString> &answer) {
             prompter.promptWorkspaceSetName(window, "Save", "Name the set", "Proposed",
                                             [&answer](std::optional<QString> name) { answer = name; });
         },
         "Name the set"},
        {"save workspace",
         [](StandardWorkspaceTabPrompter &prompter, QWidget *window, std::optional<QString> &answer) {
             prompter.promptSaveWorkspace(window, "Save", "Name the workspace", "Proposed", {{"w1", "Existing"}},
                                          std::nullopt,
                                          [&answer](std::optional<WorkspaceTabPrompter::SaveAnswer> saved) {
                                              if (saved)
                                                  answer = saved->name;
                                          });
         },
         "Name the workspace"},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.resize(600, 400);
        window.show();
        StandardWorkspaceTabPrompter prompter;
        std::optional<QString> answer;
        c.open(prompter, &window, answer);
        QDialog *dialog = window.findChild<QDialog *>();
        ASSERT_NE(dialog, nullptr) << c.name;
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(dialog->isVisible()); }));
        auto *field = qobject_cast<QLineEdit *>(dialog->focusWidget());
        ASSERT_NE(field, nullptr) << c.name << ": the keyboard is not in the name field";
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), c.fieldName) << c.name;
        QTest::keyClicks(field, "typed");
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(answer.has_value()); }));
        EXPECT_EQ(*answer, "typed") << c.name;
    }
}

} // namespace
