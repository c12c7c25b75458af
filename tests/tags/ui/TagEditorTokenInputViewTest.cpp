#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "tags/ui/TagPillChipView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with the token input above a line edit that stands for the rest of the window.
class TagEditorTokenInputViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        view = new TagEditorTokenInputView(time, window.get());
        outside = new QLineEdit(window.get());
        layout->addWidget(view);
        layout->addWidget(outside);
        window->resize(300, 200);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view->onSubmit = [this] { ++submits; };
        view->onTokenNamesChanged = [this](const QStringList &names) { changes.append(names); };
        view->onEditingDidEnd = [this](const QStringList &names) { ends.append(names); };
        field()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(field()->hasFocus());
    }

    TagEditorTokenInputTextField *field() const { return view->inputField(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(field(), key, modifiers);
    }

    // Types text one character at a time, as a keyboard layout that has the characters would.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field(), &press);
        }
    }

    void compose(const QString &preedit)
    {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(field(), &event);
    }

    void confirm(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field(), &event);
    }

    void clickPill(qsizetype index, bool rightHalf)
    {
        TagPillChipView *pill = view->tokenChipViews().at(index);
        QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(rightHalf ? pill->width() - 2 : 2, pill->height() / 2));
    }

    FakeTime time;
    std::unique_ptr<QWidget> window;
    TagEditorTokenInputView *view = nullptr;
    QLineEdit *outside = nullptr;
    int submits = 0;
    QList<QStringList> changes;
    QList<QStringList> ends;
};

TEST_F(TagEditorTokenInputViewTest, SeparatorsCommitAsTheyAreTyped)
{
    QTest::keyClicks(field(), "Work,Ho");
    EXPECT_EQ(view->storedTokenNames(), QStringList{"Work"});
    EXPECT_EQ(field()->text(), "Ho");
    type(QStringLiteral("me、仕事、"));
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"Work", "Home", "仕事"}));
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_EQ(view->insertionIndex(), 3);

    // A name that exists in another letter case adds nothing and reports no change.
    changes.clear();
    QTest::keyClicks(field(), "work,");
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"Work", "Home", "仕事"}));
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TagEditorTokenInputViewTest, PastedNamesBecomePillsAtTheInsertionPoint)
{
    view->setTokenNames({"A", "B"});
    view->setInsertionIndex(1, true);
    field()->insert("x,  , y");
    emit field()->textEdited(field()->text());
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"A", "x", "y", "B"}));
    EXPECT_EQ(view->insertionIndex(), 3);

    // Line feeds alone split only when the text is committed.
    field()->setText("one\ntwo");
    emit field()->textEdited(field()->text());
    EXPECT_EQ(view->storedTokenNames().size(), 4);
    view->commitPendingInput();
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"A", "x", "y", "one", "two", "B"}));
}

TEST_F(TagEditorTokenInputViewTest, ReturnSubmitsWhenEmptyAndCommitsTextOnTheNextTurn)
{
    key(Qt::Key_Return);
    EXPECT_EQ(submits, 1);
    field()->setText("  ");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(submits, 2) << "blank text counts as empty";

    field()->setText("Work");
    key(Qt::Key_Return);
    EXPECT_TRUE(view->storedTokenNames().isEmpty()) << "not before the next turn";
    drainEvents();
    EXPECT_EQ(view->storedTokenNames(), QStringList{"Work"});
    EXPECT_EQ(submits, 2);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(TagEditorTokenInputViewTest, DeleteKeysRemoveThePillBeforeTheInsertionPoint)
{
    struct Case
    {
        Qt::Key key;
        qsizetype index;
        QStringList after;
        qsizetype indexAfter;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Backspace, 3, {"A", "B", "D"}, 2},
        {Qt::Key_Delete, 3, {"A", "B", "D"}, 2},
        {Qt::Key_Backspace, 0, {"A", "B", "C", "D"}, 0},
        {Qt::Key_Backspace, 4, {"A", "B", "C"}, 3},
    };
    for (const Case &c : cases) {
        view->setTokenNames({"A", "B", "C", "D"});
        view->setInsertionIndex(c.index, true);
        key(c.key);
        EXPECT_EQ(view->storedTokenNames(), c.after) << c.index;
        EXPECT_EQ(view->insertionIndex(), c.indexAfter) << c.index;
    }
    // With text, Backspace deletes a character.
    view->setTokenNames({"A", "B", "C", "D"});
    view->setInsertionIndex(2, true);
    field()->setText("ab");
    key(Qt::Key_Backspace);
    EXPECT_EQ(field()->text(), "a");
    EXPECT_EQ(view->storedTokenNames().size(), 4);
}

TEST_F(TagEditorTokenInputViewTest, ArrowsMoveBetweenPillsAndStopAtTheEnds)
{
    view->setTokenNames({"A", "B"});
    view->setInsertionIndex(2, true);
    const std::vector<std::pair<Qt::Key, qsizetype>> steps = {
        {Qt::Key_Left, 1}, {Qt::Key_Left, 0}, {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2},
    };
    for (const auto &[k, expected] : steps) {
        key(k);
        EXPECT_EQ(view->insertionIndex(), expected);
    }
    // With text the arrows move the text caret.
    field()->setText("ab");
    field()->setCursorPosition(2);
    key(Qt::Key_Left);
    EXPECT_EQ(view->insertionIndex(), 2);
    EXPECT_EQ(field()->cursorPosition(), 1);
}

TEST_F(TagEditorTokenInputViewTest, ClicksOnPillHalvesPlaceTheInsertionPoint)
{
    view->setTokenNames({"Alpha", "Beta", "Gamma"});
    view->setInsertionIndex(0, true);
    clickPill(1, false);
    EXPECT_EQ(view->insertionIndex(), 1);
    clickPill(1, true);
    EXPECT_EQ(view->insertionIndex(), 2);
    clickPill(2, true);
    EXPECT_EQ(view->insertionIndex(), 3);

    // Pills follow clicks also while input is disabled; the background does not.
    view->setInputEnabled(false);
    clickPill(0, false);
    EXPECT_EQ(view->insertionIndex(), 0);
    const QRect last = view->tokenChipViews().last()->geometry();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(last.right() + 20, last.center().y()));
    EXPECT_EQ(view->insertionIndex(), 0);
    view->setInputEnabled(true);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(last.right() + 20, last.center().y()));
    EXPECT_EQ(view->insertionIndex(), 3);
    drainEvents();
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_TRUE(ends.isEmpty()) << "clicks inside the editor never end editing";
}

TEST_F(TagEditorTokenInputViewTest, CompositionIsNeverSplitAndItsConfirmingReturnIsSwallowed)
{
    view->setTokenNames({"Work"});
    view->setInsertionIndex(1, true);
    compose(QStringLiteral("とうきょう、"));
    EXPECT_TRUE(view->inputHasMarkedText());
    EXPECT_EQ(view->currentInputText(), QStringLiteral("とうきょう、"));
    EXPECT_EQ(view->storedTokenNames(), QStringList{"Work"});
    key(Qt::Key_Return);
    key(Qt::Key_Backspace);
    EXPECT_EQ(submits, 0);
    EXPECT_EQ(view->storedTokenNames(), QStringList{"Work"}) << "no command is taken during composition";

    confirm(QStringLiteral("東京"));
    EXPECT_FALSE(view->inputHasMarkedText());
    time.advance(100);
    key(Qt::Key_Return); // the confirming Return, delivered late
    drainEvents();
    EXPECT_EQ(submits, 0);
    EXPECT_EQ(view->storedTokenNames(), QStringList{"Work"});
    EXPECT_EQ(field()->text(), QStringLiteral("東京"));

    time.advance(300);
    key(Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"Work", QStringLiteral("東京")}));
}

TEST_F(TagEditorTokenInputViewTest, ConfirmedTextWithASeparatorCommits)
{
    compose(QStringLiteral("しごと"));
    confirm(QStringLiteral("仕事、"));
    EXPECT_EQ(view->storedTokenNames(), QStringList{QStringLiteral("仕事")});
}

TEST_F(TagEditorTokenInputViewTest, ClickOutsideReportsTheEndOnce)
{
    view->setTokenNames({"Work"});
    clickPill(0, true); // an internal interruption just before does not hold the click back
    drainEvents();
    field()->setText("Home");
    QTest::mouseClick(outside, Qt::LeftButton);
    ASSERT_TRUE(outside->hasFocus());
    drainEvents();
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends.first(), (QStringList{"Work", "Home"}));
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"Work", "Home"}));
    EXPECT_TRUE(field()->text().isEmpty());
}

TEST_F(TagEditorTokenInputViewTest, TabReportsUnlessItFollowsAnInterruptionClosely)
{
    view->setTokenNames({"Work"});
    clickPill(0, false);
    drainEvents();
    time.advance(200);
    key(Qt::Key_Tab);
    drainEvents();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(field()->hasFocus()) << "editing resumes";

    time.advance(1500);
    key(Qt::Key_Tab);
    drainEvents();
    EXPECT_EQ(ends.size(), 1);
    EXPECT_FALSE(field()->hasFocus());
}

TEST_F(TagEditorTokenInputViewTest, PopupFocusLossIsNoEnd)
{
    field()->setText("Work");
    QFocusEvent event(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(field(), &event);
    drainEvents();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(field()->text(), "Work");
}

TEST_F(TagEditorTokenInputViewTest, SettingNamesReportsOnlyRealChanges)
{
    view->setTokenNames({"Work", " work ", "Home"});
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"Work", "Home"}));
    view->setTokenNames({"Work", "Home"});
    EXPECT_EQ(changes.size(), 1);
    view->setTokenNames({"work", "Home"});
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(view->tokenChipViews().first()->text(), "work");
}

// An editor opened on existing names types after them; a name appended from outside keeps the
// caret behind it, while a caret the user put among the pills stays there.
TEST_F(TagEditorTokenInputViewTest, TheCaretStartsAfterExistingNamesAndStaysAtTheEnd)
{
    view->setTokenNames({"Work", "Home"});
    EXPECT_EQ(view->insertionIndex(), 2);
    QTest::keyClicks(field(), "Draft,");
    EXPECT_EQ(view->storedTokenNames(), (QStringList{"Work", "Home", "Draft"}));
    view->setTokenNames({"Work", "Home", "Draft", "Urgent"});
    EXPECT_EQ(view->insertionIndex(), 4);

    view->setInsertionIndex(1, true);
    view->setTokenNames({"Work", "Home", "Draft", "Urgent", "Later"});
    EXPECT_EQ(view->insertionIndex(), 1);
}

TEST_F(TagEditorTokenInputViewTest, PlaceholderOnlyWhileEmpty)
{
    view->setBasePlaceholderString(QStringLiteral("Add tags"));
    EXPECT_EQ(field()->placeholderText(), "Add tags");
    QTest::keyClicks(field(), "x");
    EXPECT_TRUE(field()->placeholderText().isEmpty());
    field()->clear();
    view->updatePlaceholder();
    view->setTokenNames({"Work"});
    EXPECT_TRUE(field()->placeholderText().isEmpty());
}

TEST_F(TagEditorTokenInputViewTest, HeightGrowsByLines)
{
    view->setFixedWidth(120);
    const int oneLine = view->heightForWidth(120);
    EXPECT_GE(oneLine, 40);
    view->setTokenNames({"Alpha", "Beta", "Gamma", "Delta", "Epsilon"});
    const int several = view->heightForWidth(120);
    EXPECT_GT(several, oneLine);
    // 14 + n lines + (n - 1) gaps of 4.
    const qreal line = std::max<qreal>(view->inputField()->sizeHint().height() + 2, 20);
    const qreal lines = (several - 14 + 4) / (line + 4);
    EXPECT_DOUBLE_EQ(lines, std::round(lines));
}

} // namespace
