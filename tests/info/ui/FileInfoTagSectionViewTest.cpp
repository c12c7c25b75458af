#include "info/FileInfoPanelViewModel.h"
#include "info/ui/FileInfoTagSectionView.h"
#include "info/ui/TagColorBallButton.h"

#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/TaggedFilesFixture.h"
#include "support/TempTree.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "tags/ui/TagPillWrapView.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <sys/xattr.h>

namespace {

class FileInfoTagSectionViewTest : public TaggedFilesFixture
{
protected:
    // A shown section over a model that has read its items.
    void show(const QList<QUrl> &urls)
    {
        model = std::make_unique<FileInfoPanelViewModel>(urls);
        model->beep = [this] { ++beeps; };
        model->reload();
        ASSERT_TRUE(waitUntil([&] { return model->hasLoaded(); }));
        section = std::make_unique<FileInfoTagSectionView>(model.get());
        section->resize(360, 160);
        section->show();
        drainEvents();
    }

    TagColorBallButton *ball(TagColor color) const
    {
        for (TagColorBallButton *ball : section->colorBalls()) {
            if (ball->color() == color)
                return ball;
        }
        return nullptr;
    }

    std::unique_ptr<FileInfoPanelViewModel> model;
    std::unique_ptr<FileInfoTagSectionView> section;
    int beeps = 0;
};

TEST_F(FileInfoTagSectionViewTest, AColourBallOnARealFile)
{
    const QUrl file = tagged("a.txt", {"Work"});
    show({file});
    ASSERT_EQ(section->colorBalls().size(), 7);
    EXPECT_EQ(section->pillsView()->tagNames(), QStringList{"Work"});

    QTest::mouseClick(ball(TagColor::Green), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ball(TagColor::Green)->mark() == TagColorBallButton::Mark::all; }));
    EXPECT_EQ(tagsOf(file), (QStringList{"Work", "Green"}));
    EXPECT_EQ(section->pillsView()->tagNames(), QStringList{"Work"}) << "colours are not named tags";

    QTest::mouseClick(section->removeAllButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ball(TagColor::Green)->mark() == TagColorBallButton::Mark::none; }));
    EXPECT_TRUE(tagsOf(file).isEmpty());
    EXPECT_FALSE(section->pillsView()->isVisible());
}

TEST_F(FileInfoTagSectionViewTest, AColourOnSomeItemsShowsADash)
{
    show({tagged("a.txt", {"Red"}), tagged("b.txt", {})});
    EXPECT_EQ(ball(TagColor::Red)->mark(), TagColorBallButton::Mark::some);
    EXPECT_EQ(ball(TagColor::Blue)->mark(), TagColorBallButton::Mark::none);
}

TEST_F(FileInfoTagSectionViewTest, EditingTheNamedTagsOfTwoFiles)
{
    const QUrl first = tagged("a.txt", {"Work", "Home"});
    const QUrl second = tagged("b.txt", {"home"});
    show({first, second});
    EXPECT_EQ(section->pillsView()->tagNames(), QStringList{"Home"});

    QTest::mouseClick(section->editButton(), Qt::LeftButton);
    ASSERT_TRUE(section->isEditing());
    EXPECT_EQ(section->tokenInputView()->storedTokenNames(), QStringList{"Home"});
    TagEditorTokenInputTextField *field = section->tokenInputView()->inputField();
    QTest::keyClicks(field, QStringLiteral("Urgent,"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !section->isEditing(); }));
    EXPECT_EQ(tagsOf(first), (QStringList{"Work", "Home", "Urgent"}));
    EXPECT_EQ(tagsOf(second), (QStringList{"home", "Urgent"}));
    ASSERT_TRUE(waitUntil([&] { return section->pillsView()->tagNames() == QStringList({"Home", "Urgent"}); }));
    EXPECT_EQ(beeps, 0);
}

// A name typed and confirmed with Return is written at once: the first Return both makes the
// token and applies the list, as a person expects of an edit they confirmed.
TEST_F(FileInfoTagSectionViewTest, OneReturnAfterATypedNameWritesIt)
{
    const QUrl first = tagged("a.txt", {"Home"});
    const QUrl second = tagged("b.txt", {"home"});
    show({first, second});
    QTest::mouseClick(section->editButton(), Qt::LeftButton);
    TagEditorTokenInputTextField *field = section->tokenInputView()->inputField();
    QTest::keyClicks(field, QStringLiteral("Urgent"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !section->isEditing(); }));
    EXPECT_EQ(tagsOf(first), (QStringList{"Home", "Urgent"}));
    EXPECT_EQ(tagsOf(second), (QStringList{"home", "Urgent"}));
}

TEST_F(FileInfoTagSectionViewTest, EscapeLeavesTheTagsAsTheyWere)
{
    const QUrl file = tagged("a.txt", {"Work"});
    show({file});
    section->beginEditing();
    TagEditorTokenInputTextField *field = section->tokenInputView()->inputField();
    QTest::keyClicks(field, QStringLiteral("Other,"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(section->isEditing());
    drainEvents();
    EXPECT_EQ(tagsOf(file), QStringList{"Work"});
}

TEST_F(FileInfoTagSectionViewTest, AFailedEditBeepsAndKeepsTheEditorOpen)
{
    const QString path = tree.file("bad.txt", "x");
    // An attribute that cannot be read is never written over.
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), TagAttribute::name.toUtf8().constData(), "garbage", 7, 0),
              0);
    show({QUrl::fromLocalFile(path)});
    section->beginEditing();
    section->tokenInputView()->setTokenNames({"Work"});
    section->finishEditing();
    ASSERT_TRUE(waitUntil([&] { return beeps == 1; }));
    EXPECT_TRUE(section->isEditing());
    EXPECT_FALSE(section->isApplying());
}

} // namespace
