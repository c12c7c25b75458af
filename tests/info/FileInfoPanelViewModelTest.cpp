#include "info/FileInfoPanelViewModel.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/TaggedFilesFixture.h"
#include "support/TempTree.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/xattr.h>

namespace {

class FileInfoPanelViewModelTest : public TaggedFilesFixture
{
protected:
    void SetUp() override
    {
        TaggedFilesFixture::SetUp();
        NotificationCenter &center = NotificationCenter::shared();
        center.addObserver(AppNotification::directoryChanged, &observer,
                           [this](const Notification &) { ++directoryChangedCount; });
    }

    // A model that has read its items once.
    std::unique_ptr<FileInfoPanelViewModel> loadedModel(const QList<QUrl> &urls)
    {
        auto model = std::make_unique<FileInfoPanelViewModel>(urls);
        model->beep = [this] { ++beeps; };
        model->reload();
        EXPECT_TRUE(waitUntil([&] { return model->hasLoaded(); }));
        return model;
    }

    QObject observer;
    int directoryChangedCount = 0;
    int beeps = 0;
};

TEST_F(FileInfoPanelViewModelTest, FinishingANamedTagEdit)
{
    const QUrl file = tagged("a.txt", {"Work"});
    struct Case
    {
        const char *what;
        bool modelAlive;
        bool succeeded;
        int directoryChanged;
        int beeps;
        std::optional<bool> completion;
    };
    const Case cases[] = {
        {"model gone: nothing at all", false, true, 0, 0, std::nullopt},
        {"success: folders reload, the model reads again", true, true, 1, 0, true},
        {"failure: a beep", true, false, 0, 1, false},
    };
    for (const Case &c : cases) {
        directoryChangedCount = 0;
        beeps = 0;
        auto model = loadedModel({file});
        QPointer<FileInfoPanelViewModel> pointer(model.get());
        if (!c.modelAlive)
            model.reset();
        std::optional<bool> completion;
        FileInfoPanelViewModel::finishApplyingTagNames(c.succeeded, pointer,
                                                       [&completion](bool ok) { completion = ok; });
        EXPECT_EQ(directoryChangedCount, c.directoryChanged) << c.what;
        EXPECT_EQ(beeps, c.beeps) << c.what;
        EXPECT_EQ(completion, c.completion) << c.what;
    }
}

TEST_F(FileInfoPanelViewModelTest, AColourBallAddsThenRemovesItsColourOnARealFile)
{
    const QUrl file = tagged("a.txt", {"Work"});
    auto model = loadedModel({file});
    EXPECT_TRUE(model->tagState().colorsOnEveryItem.isEmpty());

    model->toggleColorTag(TagColor::Red);
    ASSERT_TRUE(waitUntil([&] { return model->tagState().colorsOnEveryItem == TagColorList{TagColor::Red}; }));
    EXPECT_EQ(tagsOf(file), (QStringList{"Work", "Red"}));
    EXPECT_EQ(model->tagState().tagNames, QStringList{"Work"});

    model->toggleColorTag(TagColor::Red);
    ASSERT_TRUE(waitUntil([&] { return model->tagState().colorsOnEveryItem.isEmpty(); }));
    EXPECT_EQ(tagsOf(file), QStringList{"Work"});
}

TEST_F(FileInfoPanelViewModelTest, ColourBallsAndRemoveAllOverSeveralItems)
{
    const QUrl first = tagged("a.txt", {"Red", "Work"});
    const QUrl second = tagged("b.txt", {"Blue"});
    auto model = loadedModel({first, second});
    EXPECT_TRUE(model->tagState().colorsOnEveryItem.isEmpty());
    EXPECT_EQ(model->tagState().colorsOnSomeItem, (TagColorList{TagColor::Blue, TagColor::Red}));

    // Red is not on every item: the ball adds it to the one that lacks it.
    model->toggleColorTag(TagColor::Red);
    ASSERT_TRUE(waitUntil([&] { return model->tagState().colorsOnEveryItem == TagColorList{TagColor::Red}; }));
    EXPECT_EQ(tagsOf(first), (QStringList{"Red", "Work"}));
    EXPECT_EQ(tagsOf(second), (QStringList{"Blue", "Red"}));

    model->removeAllTags();
    ASSERT_TRUE(waitUntil([&] { return model->tagState().colorsOnSomeItem.isEmpty(); }));
    EXPECT_TRUE(tagsOf(first).isEmpty());
    EXPECT_TRUE(tagsOf(second).isEmpty());
}

TEST_F(FileInfoPanelViewModelTest, ATagEditOverTwoFilesInSummaryMode)
{
    const QUrl first = tagged("a.txt", {"Work", "Home"});
    const QUrl second = tagged("b.txt", {"home", "Travel"});
    auto model = loadedModel({first, second});
    EXPECT_EQ(model->tagState().tagNames, QStringList{"Home"});

    std::optional<bool> result;
    model->applyTagNames({"Home", "Urgent"}, [&result](bool ok) { result = ok; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(tagsOf(first), (QStringList{"Work", "Home", "Urgent"}));
    EXPECT_EQ(tagsOf(second), (QStringList{"home", "Travel", "Urgent"}));
    EXPECT_EQ(directoryChangedCount, 1);
    ASSERT_TRUE(waitUntil([&] { return model->tagState().tagNames == QStringList({"Home", "Urgent"}); }));

    // Removing a name shown in one written form removes it in every form the items carry.
    result.reset();
    model->applyTagNames({"Urgent"}, [&result](bool ok) { result = ok; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(tagsOf(first), (QStringList{"Work", "Urgent"}));
    EXPECT_EQ(tagsOf(second), (QStringList{"Travel", "Urgent"}));
}

TEST_F(FileInfoPanelViewModelTest, NoEditWhenTheListShownAndTheEditedListAreBothEmpty)
{
    const QUrl file = tagged("a.txt", {});
    auto model = loadedModel({file});
    bool called = false;
    model->applyTagNames({"  ", ""}, [&called](bool) { called = true; });
    drainEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(directoryChangedCount, 0);
}

TEST_F(FileInfoPanelViewModelTest, AStaleReadIsDropped)
{
    const QUrl file = tagged("a.txt", {"Old"});
    QList<std::function<void()>> reads;
    FileInfoPanelViewModel model({file}, [&reads](std::function<void()> work) { reads.append(std::move(work)); });

    model.reload();
    ASSERT_EQ(TagAttribute::write(QFile::encodeName(file.toLocalFile()), {"New"}), 0);
    model.reload();
    ASSERT_EQ(reads.size(), 2);

    // The newer read returns first, then the older one, which saw the old tags.
    reads[1]();
    drainEvents();
    EXPECT_EQ(model.tagState().tagNames, QStringList{"New"});
    ASSERT_EQ(TagAttribute::write(QFile::encodeName(file.toLocalFile()), {"Old"}), 0);
    reads[0]();
    drainEvents();
    EXPECT_EQ(model.tagState().tagNames, QStringList{"New"});
}

} // namespace
