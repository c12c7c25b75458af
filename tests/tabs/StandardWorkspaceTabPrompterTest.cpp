#include "tabs/StandardWorkspaceTabPrompter.h"
#include "support/EventLoop.h"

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
// typing replaces it and Return saves what was typed.
TEST(StandardWorkspaceTabPrompterTest, TypingReplacesTheProposedNameAndReturnSavesIt)
{
    struct Case
    {
        const char *name;
        std::function<void(StandardWorkspaceTabPrompter &, QWidget *, std::optional<QString> &)> open;
    };
    const std::vector<Case> cases = {
        {"rename",
         [](StandardWorkspaceTabPrompter &prompter, QWidget *window, std::optional<QString> &answer) {
             prompter.promptRename(window, "Old", [&answer](std::optional<QString> name) { answer = name; });
         }},
        {"set name",
         [](StandardWorkspaceTabPrompter &prompter, QWidget *window, std::optional<QString> &answer) {
             prompter.promptWorkspaceSetName(window, "Save", "Name the set", "Proposed",
                                             [&answer](std::optional<QString> name) { answer = name; });
         }},
        {"save workspace",
         [](StandardWorkspaceTabPrompter &prompter, QWidget *window, std::optional<QString> &answer) {
             prompter.promptSaveWorkspace(window, "Save", "Name the workspace", "Proposed", {{"w1", "Existing"}},
                                          std::nullopt,
                                          [&answer](std::optional<WorkspaceTabPrompter::SaveAnswer> saved) {
                                              if (saved)
                                                  answer = saved->name;
                                          });
         }},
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
        QTest::keyClicks(field, "typed");
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(answer.has_value()); }));
        EXPECT_EQ(*answer, "typed") << c.name;
    }
}

} // namespace
