#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/EventLoop.h"
#include "support/TaggedFilesFixture.h"
#include "support/TempTree.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"
#include "tags/ui/TagEditorPopover.h"
#include "tags/ui/TagEditorPopoverPresenter.h"
#include "tags/ui/TagEditorPopoverViewController.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "tags/ui/TagPillChipView.h"
#include "tags/ui/TagPillWrapView.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimeZone>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <sys/xattr.h>

namespace {

class TagEditorPopoverTest : public TaggedFilesFixture
{
protected:
    // The shared progress tracker outlives a case when the whole program runs as one process:
    // every case starts from and leaves it without results, once its edits have reported back.
    TagEditorPopoverTest() { forgetResults(); }
    ~TagEditorPopoverTest() override
    {
        waitUntil([] { return FileOperationProgressTracker::shared().activeOperations().value().isEmpty(); });
        drainEvents();
        forgetResults();
    }
    static void forgetResults()
    {
        FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
        tracker.clearErrors();
        tracker.pruneHistory(QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
    }

    std::unique_ptr<TagEditorPopoverViewController> controller(const QList<QUrl> &urls,
                                                               const QStringList &suggestions = {})
    {
        auto made = std::make_unique<TagEditorPopoverViewController>(
            urls, TagEditorPopoverPresenter::commonTagNames(urls), suggestions);
        made->onDidApply = [this] { ++applied; };
        made->onDidCancel = [this] { ++cancelled; };
        made->beep = [this] { ++beeps; };
        return made;
    }

    static QStringList shownSuggestions(const TagEditorPopoverViewController &c)
    {
        return c.suggestionsTagsView()->tagNames();
    }

    int applied = 0;
    int cancelled = 0;
    int beeps = 0;
};

TEST_F(TagEditorPopoverTest, RepeatedFilesCountOnce)
{
    const QString a = tree.file("a", "x");
    struct Case
    {
        QList<QUrl> urls;
        int count;
    };
    const std::vector<Case> cases = {
        {{QUrl::fromLocalFile(a), QUrl::fromLocalFile(tree.root() + "/./a")}, 1},
        {{QUrl::fromLocalFile(a), QUrl::fromLocalFile(tree.root() + "/sub/../a/")}, 1},
        {{QUrl::fromLocalFile(a), QUrl::fromLocalFile(tree.root() + "/A")}, 2},
        {{}, 0},
    };
    for (const Case &c : cases) {
        const QList<QUrl> unique = TagEditorPopoverPresenter::uniqueFileURLs(c.urls);
        EXPECT_EQ(unique.size(), c.count);
        if (!unique.isEmpty()) {
            EXPECT_EQ(unique.first(), c.urls.first()) << "kept as given";
        }
    }
}

TEST_F(TagEditorPopoverTest, CommonAndAllNames)
{
    const QUrl work = tagged("1", {"Work", "Urgent"});
    const QUrl lower = tagged("2", {"work"});
    const QUrl project = tagged("3", {"Project", "Home"});
    const QUrl projectOnly = tagged("4", {"Project"});
    struct Case
    {
        QList<QUrl> urls;
        QStringList common;
        QStringList all;
    };
    const std::vector<Case> cases = {
        {{work}, {"Work", "Urgent"}, {"Urgent", "Work"}},
        {{work, lower}, {"Work"}, {"Urgent", "Work"}},
        {{project, projectOnly}, {"Project"}, {"Home", "Project"}},
        {{work, project}, {}, {"Home", "Project", "Urgent", "Work"}},
        {{}, {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TagEditorPopoverPresenter::commonTagNames(c.urls), c.common);
        EXPECT_EQ(TagEditorPopoverPresenter::allTagNames(c.urls), c.all);
    }
}

TEST_F(TagEditorPopoverTest, AtMostTwelveSuggestionsAndNoneEqualToAToken)
{
    QStringList candidates;
    for (int i = 0; i < 20; ++i)
        candidates << QStringLiteral("tag%1").arg(i);
    candidates.insert(3, "WORK");
    auto c = controller({tagged("f", {"Work", "tag0"})}, candidates);
    QStringList expected = candidates.mid(1, 14);
    expected.removeAll("WORK");
    expected = expected.mid(0, 12);
    EXPECT_EQ(shownSuggestions(*c), expected);
    EXPECT_EQ(c->subtitleLabel()->text(), "1 item");

    // Removing a token brings it back among the suggestions.
    c->tokenInputView()->setTokenNames({"tag0"});
    EXPECT_EQ(shownSuggestions(*c).mid(0, 3), (QStringList{"tag1", "tag2", "WORK"}));
    EXPECT_EQ(shownSuggestions(*c).size(), 12);
}

TEST_F(TagEditorPopoverTest, NoCandidateHidesTheSuggestions)
{
    auto c = controller({tagged("f", {"Work"})}, {"work"});
    EXPECT_TRUE(shownSuggestions(*c).isEmpty());
    EXPECT_TRUE(c->suggestionsContainer()->isHidden());
}

TEST_F(TagEditorPopoverTest, ClickedSuggestionBecomesTheLastTokenAndIsApplied)
{
    const QUrl both = tagged("a", {"Project", "Home"});
    const QUrl one = tagged("b", {"Project"});
    auto c = controller({both, one}, TagEditorPopoverPresenter::allTagNames({both, one}));
    EXPECT_EQ(c->subtitleLabel()->text(), "2 items");
    EXPECT_EQ(c->tokenInputView()->storedTokenNames(), QStringList{"Project"});
    ASSERT_EQ(shownSuggestions(*c), QStringList{"Home"});
    QTest::mousePress(c->suggestionsTagsView()->chipViews().first(), Qt::LeftButton);
    // The press ends with its release, as a person's does (QTest would otherwise keep the button
    // held for every later mouse event of the process); the pill may be gone by then.
    QTest::mouseRelease(c->suggestionsTagsView(), Qt::LeftButton);
    EXPECT_EQ(c->tokenInputView()->storedTokenNames(), (QStringList{"Project", "Home"}));
    EXPECT_TRUE(shownSuggestions(*c).isEmpty());

    c->applyClicked();
    EXPECT_TRUE(c->isApplying());
    EXPECT_FALSE(c->applyButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return applied == 1; }));
    EXPECT_EQ(tagsOf(one), (QStringList{"Project", "Home"}));
    EXPECT_EQ(tagsOf(both), (QStringList{"Project", "Home"}));
}

// A suggestion clicked while a name is typed: the typed name becomes a token after the existing
// ones, then the suggestion, although taking the typed name rebuilds the clicked pill away.
TEST_F(TagEditorPopoverTest, ASuggestionClickedWhileTypingFollowsTheTypedName)
{
    const QUrl file = tagged("f", {"Project"});
    auto c = controller({file}, {"Home", "Urgent", "Draft"});
    c->tokenInputView()->inputField()->setText("Later");
    TagPillChipView *home = c->suggestionsTagsView()->chipViews().first();
    ASSERT_EQ(home->text(), "Home");
    QTest::mousePress(home, Qt::LeftButton);
    QTest::mouseRelease(c->suggestionsTagsView(), Qt::LeftButton); // the pill may be gone by then
    EXPECT_EQ(c->tokenInputView()->storedTokenNames(), (QStringList{"Project", "Later", "Home"}));
    EXPECT_EQ(shownSuggestions(*c), (QStringList{"Urgent", "Draft"}));
    drainEvents();

    c->applyClicked();
    ASSERT_TRUE(waitUntil([&] { return applied == 1; }));
    EXPECT_EQ(tagsOf(file), (QStringList{"Project", "Later", "Home"}));
}

TEST_F(TagEditorPopoverTest, ApplyWithoutARealChangeWritesNothing)
{
    const QUrl file = tagged("f", {"work"});
    auto c = controller({file});
    c->tokenInputView()->setTokenNames({"Work"});
    c->applyClicked();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(c->isApplying());
    drainEvents();
    EXPECT_TRUE(FileOperationProgressTracker::shared().results().value().isEmpty());
    EXPECT_EQ(tagsOf(file), QStringList{"work"});
}

TEST_F(TagEditorPopoverTest, TypedTextCountsOnApply)
{
    const QUrl file = tagged("f", {"Work"});
    auto c = controller({file});
    c->tokenInputView()->inputField()->setText("Home");
    c->applyClicked();
    ASSERT_TRUE(waitUntil([&] { return applied == 1; }));
    EXPECT_EQ(tagsOf(file), (QStringList{"Work", "Home"}));
}

TEST_F(TagEditorPopoverTest, FailedApplyBeepsAndEnablesAgain)
{
    const QUrl good = tagged("good", {});
    const QString badPath = tree.file("bad", "x");
    ASSERT_EQ(::setxattr(QFile::encodeName(badPath).constData(), TagAttribute::name.toUtf8().constData(), "garbage",
                         7, 0),
              0);
    auto c = controller({good, QUrl::fromLocalFile(badPath)});
    c->tokenInputView()->setTokenNames({"Work"});
    c->applyClicked();
    ASSERT_TRUE(waitUntil([&] { return beeps == 1; }));
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(c->isApplying());
    EXPECT_TRUE(c->applyButton()->isEnabled());
    EXPECT_TRUE(c->cancelButton()->isEnabled());
    EXPECT_TRUE(c->tokenInputView()->inputField()->isEnabled());
    EXPECT_EQ(c->tokenInputView()->storedTokenNames(), QStringList{"Work"}) << "the user's tokens stay";

    // A second Apply tries again with the same changes.
    c->applyClicked();
    ASSERT_TRUE(waitUntil([&] { return beeps == 2; }));
}

TEST_F(TagEditorPopoverTest, CancelWhileApplyingIsIgnored)
{
    auto c = controller({tagged("f", {})});
    c->tokenInputView()->setTokenNames({"Work"});
    c->applyClicked();
    c->cancelClicked();
    EXPECT_EQ(cancelled, 0);
    ASSERT_TRUE(waitUntil([&] { return applied == 1; }));
}

TEST_F(TagEditorPopoverTest, SizeOnlyGrows)
{
    auto c = controller({tagged("f", {})});
    EXPECT_EQ(c->preferredContentSize(), QSize(360, 138).expandedTo(c->preferredContentSize()));
    const QSize start = c->preferredContentSize();
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("a-longer-tag-%1").arg(i);
    c->tokenInputView()->setTokenNames(many);
    const QSize grown = c->preferredContentSize();
    EXPECT_GT(grown.height(), start.height());
    EXPECT_EQ(grown.width(), start.width());
    c->tokenInputView()->setTokenNames({});
    EXPECT_EQ(c->preferredContentSize(), grown);
}

TEST_F(TagEditorPopoverTest, ReturnOutsideTheTokenInputPressesApply)
{
    auto c = controller({tagged("f", {})});
    c->show();
    c->tokenInputView()->setTokenNames({"Work"});
    QTest::keyClick(c->cancelButton(), Qt::Key_Return);
    EXPECT_TRUE(c->isApplying());
    ASSERT_TRUE(waitUntil([&] { return applied == 1; }));
}

TEST_F(TagEditorPopoverTest, PresenterShowsOneEditorAtATime)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TagEditorPopoverPresenter &presenter = TagEditorPopoverPresenter::shared();

    presenter.show({}, QRect(10, 10, 20, 20), &window, Qt::BottomEdge);
    drainEvents();
    EXPECT_EQ(presenter.currentPopover(), nullptr) << "no URL, no editor";

    const QUrl first = tagged("first", {"Work"});
    presenter.show({first, first}, QRect(10, 10, 20, 20), &window, Qt::BottomEdge);
    ASSERT_TRUE(waitUntil([&] { return presenter.currentPopover() != nullptr; }));
    QPointer<TagEditorPopover> firstPopover = presenter.currentPopover();
    EXPECT_TRUE(firstPopover->isVisible());
    EXPECT_EQ(firstPopover->controller()->urls(), QList<QUrl>{first});
    EXPECT_EQ(firstPopover->controller()->tokenInputView()->storedTokenNames(), QStringList{"Work"});
    EXPECT_GE(firstPopover->geometry().top(), window.mapToGlobal(QPoint(0, 30)).y());

    int completions = 0;
    const QUrl second = tagged("second", {});
    presenter.show({second}, QRect(10, 10, 20, 20), &window, Qt::BottomEdge, [&] { ++completions; });
    EXPECT_TRUE(!firstPopover || !firstPopover->isVisible()) << "the open editor closes at once";
    ASSERT_TRUE(waitUntil([&] { return presenter.currentPopover() != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return !firstPopover; }));
    TagEditorPopoverViewController *controller = presenter.currentPopover()->controller();
    EXPECT_EQ(controller->urls(), QList<QUrl>{second});
    controller->tokenInputView()->setTokenNames({"Home"});
    controller->applyClicked();
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_EQ(presenter.currentPopover(), nullptr);
    EXPECT_EQ(tagsOf(second), QStringList{"Home"});
}

TEST_F(TagEditorPopoverTest, NewerShowDropsAnOlderPendingOne)
{
    QWidget window;
    window.show();
    TagEditorPopoverPresenter &presenter = TagEditorPopoverPresenter::shared();
    const QUrl a = tagged("a", {"A"});
    const QUrl b = tagged("b", {"B"});
    presenter.show({a}, QRect(0, 0, 1, 1), &window, Qt::BottomEdge);
    presenter.show({b}, QRect(0, 0, 1, 1), &window, Qt::BottomEdge);
    ASSERT_TRUE(waitUntil([&] { return presenter.currentPopover() != nullptr; }));
    drainEvents();
    EXPECT_EQ(presenter.currentPopover()->controller()->urls(), QList<QUrl>{b});
    int popovers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        popovers += qobject_cast<TagEditorPopover *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(popovers, 1);
}

} // namespace
