#include "TagStorageFixture.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/EventLoop.h"
#include "tags/TagManager.h"
#include "tags/TagNames.h"

#include <QRunnable>
#include <QUrl>
#include <future>
#include <optional>

namespace {

class TagBulkEditTest : public TagStorageFixture
{
protected:
    void SetUp() override
    {
        TagStorageFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
        NotificationCenter::shared().addObserver(AppNotification::tagsChanged, &observer,
                                                 [this](const Notification &) { ++tagsChangedCount; });
    }

    static TagManager &manager() { return TagManager::shared(); }
    static FileOperationProgressTracker &tracker() { return FileOperationProgressTracker::shared(); }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }

    // Runs an edit and waits for its completion.
    template<typename Edit>
    bool runEdit(Edit edit)
    {
        std::optional<bool> result;
        edit([&result](bool ok) { result = ok; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    bool applyEdits(const QStringList &added, const QStringList &removed, const QList<QUrl> &urls)
    {
        return runEdit([&](TagManager::Completion done) {
            manager().applyTagEdits(added, removed, urls, std::move(done));
        });
    }

    QObject observer;
    int tagsChangedCount = 0;
};

// A task that holds the tag writer until released, so that later edits wait behind it.
class WriterBlocker : public QRunnable
{
public:
    explicit WriterBlocker(std::shared_future<void> release) : m_release(std::move(release)) {}
    void run() override { m_release.wait(); }

private:
    std::shared_future<void> m_release;
};

TEST_F(TagBulkEditTest, NamedTagPassEditsEachItemsList)
{
    struct Case
    {
        const char *what;
        QStringList before;
        QStringList added;
        QStringList removed;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"removal ignores case and the spaces around a stored name", {" Work ", "Home"}, {}, {"work"}, {"Home"}},
        {"an added name already present in another case adds nothing", {"Work"}, {"WORK"}, {}, {"Work"}},
        {"a name removed and added moves to the end", {"Work", "Home"}, {"work"}, {"Work"}, {"Home", "work"}},
        {"added names keep their order and skip repeats", {}, {"B", "A", "b"}, {}, {"B", "A"}},
        {"a list that already matches is written again", {"Home"}, {"Home"}, {}, {"Home"}},
        {"removing the last name leaves no tags", {"Home"}, {}, {"HOME"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = newFile(QString::fromLatin1(c.what).left(20));
        if (!c.before.isEmpty())
            setEntries(path, c.before);
        EXPECT_TRUE(applyEdits(c.added, c.removed, {url(path)}));
        EXPECT_EQ(manager().tagNames(url(path)), c.after);
    }
}

// A pass reuses what it made of one file's list for the next file with the same bytes: every
// other list (a label number kept, another list, none, an unreadable one) is edited on its own,
// and the recent names end as recording each file in turn leaves them.
TEST_F(TagBulkEditTest, PassOverRepeatedAndDifferingListsEditsEachFile)
{
    struct Item
    {
        const char *name;
        QStringList before; // entries; empty: no attribute
        const char *raw;    // written as is instead, when set
        QStringList after;  // entries; empty with raw set: left unread
    };
    const std::vector<Item> items = {
        {"plain1", {"Work"}, nullptr, {"Work", "Home"}},
        {"plain2", {"Work"}, nullptr, {"Work", "Home"}},
        {"label", {"Work\n2"}, nullptr, {"Work\n2", "Home"}},
        {"plain3", {"Work"}, nullptr, {"Work", "Home"}},
        {"garbage", {}, "garbage", {}},
        {"plain4", {"Work"}, nullptr, {"Work", "Home"}},
        {"untagged", {}, nullptr, {"Home"}},
        {"other", {"Old", "Work"}, nullptr, {"Work", "Home"}},
        {"plain5", {"Work"}, nullptr, {"Work", "Home"}},
    };
    QList<QUrl> urls;
    for (const Item &item : items) {
        const QString path = newFile(QString::fromLatin1(item.name));
        if (item.raw)
            setRawAttribute(path, item.raw);
        else if (!item.before.isEmpty())
            setEntries(path, item.before);
        urls << url(path);
    }
    UserDefaults::shared().remove(TagManager::recentTagNamesDefaultsKey);

    EXPECT_FALSE(applyEdits({"Home"}, {"old"}, urls)) << "the unreadable item fails";

    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        if (items[i].raw)
            EXPECT_EQ(rawAttribute(urls[qsizetype(i)].toLocalFile()), QByteArray(items[i].raw));
        else
            EXPECT_EQ(manager().readTagEntries(urls[qsizetype(i)]), items[i].after);
    }
    EXPECT_EQ(manager().recentTagNames(10), (QStringList{"Work", "Home"}));
}

TEST_F(TagBulkEditTest, LongTagListsAreReadWhole)
{
    QStringList many;
    for (int i = 0; i < 80; ++i)
        many << QStringLiteral("a fairly long tag name %1").arg(i);
    const QString path = newFile();
    setEntries(path, many);
    ASSERT_GT(rawAttribute(path)->size(), 2048) << "more than a first read takes";
    EXPECT_TRUE(applyEdits({"Last"}, {}, {url(path)}));
    EXPECT_EQ(manager().tagNames(url(path)), many + QStringList{"Last"});
}

TEST_F(TagBulkEditTest, UndecodableItemFailsAloneAndKeepsItsAttribute)
{
    const QString first = newFile("first");
    const QString second = newFile("second");
    const QString third = newFile("third");
    setRawAttribute(second, "garbage");
    const quint64 generation = manager().tagCacheGeneration();

    EXPECT_FALSE(applyEdits({"Work"}, {}, {url(first), url(second), url(third)}));

    EXPECT_EQ(manager().tagNames(url(first)), QStringList{"Work"});
    EXPECT_EQ(manager().tagNames(url(third)), QStringList{"Work"});
    EXPECT_EQ(rawAttribute(second), QByteArray("garbage")) << "an unreadable list is never rewritten";
    EXPECT_EQ(manager().tagCacheGeneration(), generation + 2);
    EXPECT_EQ(tagsChangedCount, 1);

    ASSERT_EQ(tracker().results().value().size(), 1);
    const FileOperationResult result = tracker().results().value().first();
    EXPECT_EQ(result.operationType, QStringLiteral("Tags"));
    EXPECT_EQ(result.succeededCount, 2);
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_EQ(result.outcome, FileOperationOutcome::partiallyFailed);
    EXPECT_EQ(result.sourceURLs.urls(), (QList<QUrl>{url(first), url(second), url(third)}));
    ASSERT_EQ(tracker().failedFiles().value().size(), 1);
    const FailedFileInfo row = tracker().failedFiles().value().first();
    EXPECT_EQ(row.operationID, result.id);
    EXPECT_EQ(row.sourceURL, url(second));
    EXPECT_FALSE(row.canRetry);
    // The succeeded items, in their folder (the failure's folder is the same one).
    ASSERT_EQ(result.relatedTargets.size(), 1);
    EXPECT_TRUE(result.relatedTargets.first().itemURLs.contains(url(first)));
    EXPECT_TRUE(result.relatedTargets.first().itemURLs.contains(url(third)));
    EXPECT_TRUE(tracker().activeOperations().value().isEmpty());
}

TEST_F(TagBulkEditTest, NothingToChangeCompletesAtOnceWithoutAnOperation)
{
    const QString path = newFile();
    struct Case
    {
        const char *what;
        QStringList added;
        QStringList removed;
        QList<QUrl> urls;
    };
    const std::vector<Case> cases = {
        {"no URLs", {"Work"}, {"Home"}, {}},
        {"both lists empty", {}, {}, {url(path)}},
        {"both lists empty after cleaning", {" ", "\n"}, {""}, {url(path)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> result;
        manager().applyTagEdits(c.added, c.removed, c.urls, [&result](bool ok) { result = ok; });
        EXPECT_EQ(result, true) << "called before returning";
        EXPECT_TRUE(tracker().activeOperations().value().isEmpty());
    }
    drainEvents();
    EXPECT_EQ(tagsChangedCount, 0);
    EXPECT_TRUE(tracker().results().value().isEmpty());
}

TEST_F(TagBulkEditTest, EditsOfOneFileRunInSubmissionOrder)
{
    const QString path = newFile();
    std::vector<bool> results;
    manager().applyTagEdits({"A"}, {}, {url(path)}, [&](bool ok) { results.push_back(ok); });
    manager().applyTagEdits({"B"}, {"a"}, {url(path)}, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(manager().tagNames(url(path)), QStringList{"B"});
    EXPECT_EQ(tagsChangedCount, 2);
}

TEST_F(TagBulkEditTest, CancelledEditStopsBeforeItsNextItem)
{
    QList<QUrl> urls;
    for (int i = 0; i < 5; ++i)
        urls << url(newFile(QStringLiteral("item%1").arg(i)));
    std::promise<void> release;
    manager().writerQueue().start(new WriterBlocker(release.get_future().share()));

    std::optional<bool> result;
    manager().applyTagEdits({"Work"}, {}, urls, [&result](bool ok) { result = ok; });
    ASSERT_EQ(tracker().activeOperations().value().size(), 1);
    const FileOperationInfoPtr info = tracker().activeOperations().value().first();
    EXPECT_EQ(info->progress->totalUnitCount(), 5);
    tracker().cancelOperation(info->id);
    release.set_value();

    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, false);
    for (const QUrl &item : urls)
        EXPECT_TRUE(manager().tagNames(item).isEmpty());
    ASSERT_EQ(tracker().results().value().size(), 1);
    EXPECT_EQ(tracker().results().value().first().outcome, FileOperationOutcome::cancelled);
    EXPECT_EQ(tracker().results().value().first().succeededCount, 0);
    EXPECT_EQ(tagsChangedCount, 1);
}

TEST_F(TagBulkEditTest, ProgressCountsOneUnitPerItem)
{
    QList<QUrl> urls;
    for (int i = 0; i < 3; ++i)
        urls << url(newFile(QStringLiteral("item%1").arg(i)));
    std::optional<bool> result;
    manager().applyTagEdits({"Work"}, {}, urls, [&result](bool ok) { result = ok; });
    const FileOperationInfoPtr info = tracker().activeOperations().value().first();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(info->progress->completedUnitCount(), 3);
    EXPECT_EQ(tracker().results().value().first().outcome, FileOperationOutcome::succeeded);
}

TEST_F(TagBulkEditTest, ColourEdits)
{
    const QString tagged = newFile("tagged");
    const QString plain = newFile("plain");
    setEntries(tagged, {"Work", "Red\n6"});

    // Adding a colour the item already carries counts as success without a write.
    const quint64 generation = manager().tagCacheGeneration();
    EXPECT_TRUE(runEdit([&](TagManager::Completion done) {
        manager().addColorTagToItems(TagColor::Red, {url(tagged), url(plain)}, std::move(done));
    }));
    EXPECT_EQ(manager().tagCacheGeneration(), generation + 1) << "only the plain file was written";
    EXPECT_EQ(manager().tagNames(url(plain)), QStringList{"Red"});
    EXPECT_EQ(tracker().results().value().first().succeededCount, 2);

    EXPECT_TRUE(runEdit([&](TagManager::Completion done) {
        manager().removeColorTagFromItems(TagColor::Red, {url(tagged), url(plain)}, std::move(done));
    }));
    EXPECT_EQ(manager().tagNames(url(tagged)), QStringList{"Work"});
    EXPECT_TRUE(manager().tagNames(url(plain)).isEmpty());

    // An empty colour list removes every tag, named ones included.
    EXPECT_TRUE(runEdit([&](TagManager::Completion done) {
        manager().setColorTagsOnItems({}, {url(tagged)}, std::move(done));
    }));
    EXPECT_EQ(rawAttribute(tagged), std::nullopt);
    EXPECT_EQ(tagsChangedCount, 3);
}

TEST_F(TagBulkEditTest, ColourEditWithoutURLsStillCompletesAnOperation)
{
    EXPECT_TRUE(runEdit([&](TagManager::Completion done) {
        manager().setColorTagsOnItems({TagColor::Blue}, {}, std::move(done));
    }));
    ASSERT_EQ(tracker().results().value().size(), 1);
    EXPECT_EQ(tracker().results().value().first().succeededCount, 0);
    EXPECT_EQ(tagsChangedCount, 1);
}

TEST_F(TagBulkEditTest, FailuresOfOneEditReachTheTrackerTogether)
{
    QList<QUrl> urls;
    for (int i = 0; i < 4; ++i) {
        const QString path = newFile(QStringLiteral("bad%1").arg(i));
        setRawAttribute(path, "garbage");
        urls << url(path);
    }
    int publications = 0;
    // The shared tracker outlives the case: the subscription ends with this context, before the
    // counter it writes to goes out of scope.
    QObject context;
    tracker().failedFiles().subscribe(&context, [&](const QList<FailedFileInfo> &) { ++publications; });
    publications = 0; // the current value is delivered at once
    EXPECT_FALSE(applyEdits({}, {"Work"}, urls));
    EXPECT_EQ(tracker().failedFiles().value().size(), 4);
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(tracker().results().value().first().outcome, FileOperationOutcome::failed);
}

TEST_F(TagBulkEditTest, AdditionalTagNamesCommonToItems)
{
    const QString workHome = newFile("a");
    const QString homeTravel = newFile("b");
    const QString colourOnly = newFile("c");
    setEntries(workHome, {"Work", "Home", "Red\n6"});
    setEntries(homeTravel, {"home", "Travel"});
    setEntries(colourOnly, {"Blue"});
    struct Case
    {
        QList<QUrl> urls;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{url(workHome)}, {"Work", "Home"}},
        {{url(workHome), url(homeTravel)}, {"Home"}},
        {{url(homeTravel), url(workHome)}, {"home"}},
        {{url(workHome), url(colourOnly)}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(additionalTagNamesOfItems(c.urls), c.expected) << c.urls.size();
}

} // namespace
