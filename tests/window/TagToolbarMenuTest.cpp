#include "window/MainWindowController.h"

#include "WindowFixture.h"

#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "tags/TagColor.h"
#include "tags/TagManager.h"
#include "tags/ui/TagEditorPopover.h"
#include "tags/ui/TagEditorPopoverPresenter.h"
#include "window/MainToolbarItems.h"
#include "window/VellumarchWindow.h"
#include "support/EventLoop.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <sys/xattr.h>

namespace {

class TagToolbarMenuTest : public WindowFixture
{
protected:
    std::unique_ptr<MainWindowController> controller;

    void SetUp() override
    {
        WindowFixture::SetUp();
        const QByteArray probe = QFile::encodeName(tree.file(QStringLiteral(".probe")));
        if (::setxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
        controller = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        controller->showWindow();
    }

    void TearDown() override
    {
        controller.reset();
        WindowFixture::TearDown();
    }

    QList<QAction *> colourEntries(QMenu &menu)
    {
        QList<QAction *> entries;
        for (QAction *action : menu.actions()) {
            if (action->isCheckable())
                entries.append(action);
        }
        return entries;
    }

    QAction *entry(QMenu &menu, TagColor color)
    {
        for (QAction *action : colourEntries(menu)) {
            if (action->data().toInt() == TagColors::rawValue(color))
                return action;
        }
        return nullptr;
    }
};

TEST_F(TagToolbarMenuTest, TheMenuListsTheSevenColoursCheckedByTheFirstItem)
{
    const QUrl first = url(tree.file("first.txt"));
    const QUrl second = url(tree.file("second.txt"));
    ASSERT_TRUE(TagManager::shared().setColorTags({TagColor::Red}, first));
    ASSERT_TRUE(TagManager::shared().setColorTags({TagColor::Blue}, second));

    auto menu = controller->makeTagToolbarMenu({first, second});
    EXPECT_EQ(menu->title(), L10n::text(QStringLiteral("menu.tag")));
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 11);
    EXPECT_EQ(actions[0]->text(), L10n::text(QStringLiteral("menu.addTagEllipsis")));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[9]->isSeparator());
    EXPECT_EQ(actions[10]->text(), L10n::text(QStringLiteral("menu.removeAllTags")));

    const QList<TagColor> order{TagColor::Gray,   TagColor::Green, TagColor::Purple, TagColor::Blue,
                                TagColor::Yellow, TagColor::Red,   TagColor::Orange};
    const QList<QAction *> colours = colourEntries(*menu);
    ASSERT_EQ(colours.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(colours[i]->text(), TagColors::localizedName(order[i]));
        EXPECT_FALSE(colours[i]->icon().isNull());
        EXPECT_EQ(colours[i]->isChecked(), order[i] == TagColor::Red) << i;
    }
}

TEST_F(TagToolbarMenuTest, TheFirstItemDecidesWhetherAColourIsAddedToOrRemovedFromAll)
{
    struct Case
    {
        const char *name;
        bool firstHasRed;
        bool secondHasRed;
        bool redAfterwards;
    };
    const Case cases[] = {
        {"only the first has it: removed from both", true, false, false},
        {"only the second has it: added to both", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl first = url(tree.file(QStringLiteral("%1-a").arg(c.name)));
        const QUrl second = url(tree.file(QStringLiteral("%1-b").arg(c.name)));
        ASSERT_TRUE(TagManager::shared().setColorTags(c.firstHasRed ? TagColorList{TagColor::Red} : TagColorList{}, first));
        ASSERT_TRUE(TagManager::shared().setColorTags(c.secondHasRed ? TagColorList{TagColor::Red} : TagColorList{}, second));
        auto menu = controller->makeTagToolbarMenu({first, second});
        EXPECT_EQ(entry(*menu, TagColor::Red)->isChecked(), c.firstHasRed);
        int changes = 0;
        QObject observer;
        NotificationCenter::shared().addObserver(AppNotification::tagsChanged, &observer,
                                                 [&changes](const Notification &) { ++changes; });
        entry(*menu, TagColor::Red)->trigger();
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(changes > 0); }, 10000));
        for (const QUrl &item : {first, second})
            EXPECT_EQ(TagManager::shared().tagColors(item).contains(TagColor::Red), c.redAfterwards);
    }
}

TEST_F(TagToolbarMenuTest, RemoveAllClearsEveryTagAndAnnouncesItOnce)
{
    const QList<QUrl> urls{url(tree.file("one")), url(tree.file("two")), url(tree.file("three"))};
    for (const QUrl &item : urls)
        ASSERT_TRUE(TagManager::shared().setTags({QStringLiteral("Work"), QStringLiteral("Red")}, item));
    int &changes = countPosts(AppNotification::tagsChanged);
    auto menu = controller->makeTagToolbarMenu(urls);
    menu->actions().last()->trigger();
    waitUntil([&] { return (changes) == (1); }, 10000);
    ASSERT_EQ(changes, 1);
    for (const QUrl &item : urls)
        EXPECT_TRUE(TagManager::shared().tagNames(item).isEmpty());
    QTest::qWait(50);
    EXPECT_EQ(changes, 1);

    controller->removeAllTagsFromToolbar({});
    waitUntil([&] { return (changes) == (2); }, 10000);
    ASSERT_EQ(changes, 2);
}

TEST_F(TagToolbarMenuTest, TheEditorOpensUnderTheTagButtonOrMidContentAndClosesAnotherEditor)
{
    const QList<QUrl> urls{url(tree.file("tagged.txt"))};
    TagEditorPopoverPresenter &presenter = TagEditorPopoverPresenter::shared();
    QToolButton *button = controller->tagToolbarButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(button->isVisible()); }, 5000));

    controller->editTagNamesFromToolbar(urls);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(presenter.currentPopover() && presenter.currentPopover()->isVisible()); }, 10000));
    QPointer<TagEditorPopover> first = presenter.currentPopover();
    const QPoint buttonBottom = button->mapToGlobal(QPoint(0, button->height()));
    EXPECT_GE(first->y(), buttonBottom.y());

    // Without the tag button it opens at the middle of the content, closing the open editor.
    MainToolbarItems::storeItemIdentifiers(UserDefaults::shared(), {MainToolbarItems::share});
    controller->rebuildToolbar();
    controller->editTagNamesFromToolbar(urls);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(presenter.currentPopover() && presenter.currentPopover() != first.data()
                                 && presenter.currentPopover()->isVisible()); }, 10000));
    EXPECT_TRUE(!first || !first->isVisible());
    QWidget *content = controller->window()->centralWidget();
    const QPoint middle = content->mapToGlobal(content->rect().center());
    EXPECT_GE(presenter.currentPopover()->y(), middle.y());
    presenter.currentPopover()->close();
}

} // namespace
