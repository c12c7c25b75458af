#include "TagStorageFixture.h"

#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/EventLoop.h"
#include "support/TestData.h"
#include "tags/TagManager.h"

#include <QThread>
#include <QUrl>
#include <QtConcurrent>
#include <thread>
#include <vector>

namespace {

class TagStorageTest : public TagStorageFixture
{
protected:
    void SetUp() override
    {
        TagStorageFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
        manager().setFailureSink([this](const TagManager::WriteFailure &failure) {
            EXPECT_TRUE(MainQueue::isMainThread());
            failures.push_back(failure);
        });
    }

    static TagManager &manager() { return TagManager::shared(); }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }
    static QStringList storedRecent()
    {
        return UserDefaults::shared().stringArrayForKey(TagManager::recentTagNamesDefaultsKey);
    }

    std::vector<TagManager::WriteFailure> failures;
};

TEST_F(TagStorageTest, EmptyListOnAnUntaggedFileSucceedsWithoutAttribute)
{
    const QString path = newFile();
    UserDefaults::shared().setValue(TagManager::recentTagNamesDefaultsKey, QStringList{"old"});
    EXPECT_TRUE(manager().setTags({}, url(path)));
    EXPECT_EQ(rawAttribute(path), std::nullopt);
    EXPECT_EQ(writesSinceSetUp(), 1u);
    EXPECT_EQ(storedRecent(), QStringList{"old"});
    EXPECT_TRUE(failures.empty());
}

TEST_F(TagStorageTest, SetTagsCleansNamesAndNumbersColourNames)
{
    const QString path = newFile();
    ASSERT_TRUE(manager().setTags({"Red", "red", "  Work "}, url(path)));
    EXPECT_EQ(storedEntries(path), (QStringList{"Red\n6", "Work"}));
    EXPECT_TRUE(rawAttribute(path)->startsWith("bplist00"));
    EXPECT_EQ(manager().tagNames(url(path)), (QStringList{"Red", "Work"}));
    EXPECT_EQ(storedRecent(), (QStringList{"Red", "Work"}));

    ASSERT_TRUE(manager().setTags({}, url(path)));
    EXPECT_EQ(rawAttribute(path), std::nullopt) << "an empty list removes the attribute";
    EXPECT_EQ(writesSinceSetUp(), 2u);
}

TEST_F(TagStorageTest, WritingKeepsTheEntriesTheFileAlreadyHas)
{
    struct Case
    {
        QStringList before;
        QStringList names;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {{}, {"Red", "Work"}, {"Red\n6", "Work"}},
        {{"Work\n3"}, {"Red", "Work"}, {"Red\n6", "Work\n3"}},
        {{"Red"}, {"Red"}, {"Red"}},
        {{"Work\n3", "Work\n5"}, {"Work"}, {"Work\n3"}},
        {{"work\n3"}, {"Work"}, {"Work"}}, // the lookup is exact
        {{}, {"赤"}, {"赤\n6"}},
        {{}, {"Red\nx"}, {"Red\nx"}},
    };
    for (const Case &c : cases) {
        const QString path = newFile(QStringLiteral("case%1").arg(&c - cases.data()));
        if (!c.before.isEmpty())
            setEntries(path, c.before);
        EXPECT_EQ(manager().writeTagEntries(c.names, url(path)), std::nullopt);
        EXPECT_EQ(storedEntries(path), c.after) << c.names.join('|').toStdString();
    }
}

TEST_F(TagStorageTest, ColourNamesDecideBeforeLabelNumbers)
{
    const QString path = newFile();
    setEntries(path, {"Work\n3"});
    EXPECT_EQ(manager().tagColors(url(path)), TagColorList{TagColor::Purple});
    setEntries(path, {"Red\n6", "Work\n3"});
    EXPECT_EQ(manager().tagColors(url(path)), TagColorList{TagColor::Red});
    setEntries(path, {"Work\n3", "Home\n4", "Other\n3"});
    EXPECT_EQ(manager().tagColors(url(path)),
              (TagColorList{TagColor::Purple, TagColor::Blue, TagColor::Purple}));
}

TEST_F(TagStorageTest, AdditionalNamesAreTheTagsWithoutColour)
{
    struct Case
    {
        QStringList entries;
        QStringList additional;
    };
    const std::vector<Case> cases = {
        {{"Red\n6", "Work\n3", "Home", " \n", "Blue"}, {"Home"}},
        {{"Home\n0"}, {"Home"}},
        {{"Home\n9"}, {}},
        {{" Home ", "home", "Away\nx"}, {"Home", "Away"}},
    };
    for (const Case &c : cases) {
        const QString path = newFile(QStringLiteral("case%1").arg(&c - cases.data()));
        setEntries(path, c.entries);
        EXPECT_EQ(manager().additionalTagNames(url(path)), c.additional)
            << c.entries.join('|').toStdString();
    }
    EXPECT_EQ(manager().additionalTagNames(url(newFile(QStringLiteral("untagged")))), QStringList());
}

TEST_F(TagStorageTest, AddColourTagWritesOnlyWhenTheColourIsMissing)
{
    const QString custom = newFile("custom");
    setEntries(custom, {"Custom\n6"});
    EXPECT_TRUE(manager().addColorTag(TagColor::Red, url(custom)));
    EXPECT_EQ(writesSinceSetUp(), 0u) << "nothing was written";

    const QString work = newFile("work");
    setEntries(work, {"Work"});
    EXPECT_TRUE(manager().addColorTag(TagColor::Red, url(work)));
    EXPECT_EQ(storedEntries(work), (QStringList{"Work", "Red\n6"}));
    EXPECT_FALSE(manager().addColorTag(TagColor::None, url(work)));
    EXPECT_EQ(writesSinceSetUp(), 1u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(TagStorageTest, RemoveColourTagDropsEveryEntryOfThatColour)
{
    const QString path = newFile();
    setEntries(path, {"Red\n6", "Work\n6", "Home"});
    EXPECT_TRUE(manager().removeColorTag(TagColor::Red, url(path)));
    EXPECT_EQ(storedEntries(path), QStringList{"Home"});

    EXPECT_TRUE(manager().setColorTags({TagColor::None, TagColor::Blue, TagColor::Green}, url(path)));
    EXPECT_EQ(storedEntries(path), (QStringList{"Blue\n4", "Green\n2"}));
    EXPECT_TRUE(manager().setColorTags({}, url(path)));
    EXPECT_EQ(rawAttribute(path), std::nullopt);
}

TEST_F(TagStorageTest, RecentNamesMoveToTheFrontAndStayBounded)
{
    UserDefaults &defaults = UserDefaults::shared();
    defaults.setValue(TagManager::recentTagNamesDefaultsKey, QStringList{"b", "C", "d"});
    manager().recordRecentTagNames({"c", "A"});
    EXPECT_EQ(storedRecent(), (QStringList{"c", "A", "b", "d"}));

    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty.append(QStringLiteral("n%1").arg(i));
    defaults.setValue(TagManager::recentTagNamesDefaultsKey, forty);
    manager().recordRecentTagNames({"n0"});
    EXPECT_EQ(storedRecent(), forty);
    manager().recordRecentTagNames({"new"});
    EXPECT_EQ(storedRecent().size(), 40);
    EXPECT_EQ(storedRecent().front(), QStringLiteral("new"));
    EXPECT_EQ(storedRecent().back(), QStringLiteral("n38"));

    defaults.setValue(TagManager::recentTagNamesDefaultsKey, forty.mid(0, 12));
    EXPECT_EQ(manager().recentTagNames(30).size(), 12);
    EXPECT_EQ(manager().recentTagNames(2), (QStringList{"n0", "n1"}));
    EXPECT_TRUE(manager().recentTagNames(0).isEmpty());
    EXPECT_TRUE(manager().recentTagNames(-3).isEmpty());

    defaults.setValue(TagManager::recentTagNamesDefaultsKey, QVariantList{"a", 1});
    EXPECT_TRUE(manager().recentTagNames(10).isEmpty()) << "not all strings reads as empty";
    manager().recordRecentTagNames({"x"});
    EXPECT_EQ(storedRecent(), QStringList{"x"});
}

// An attribute that exists but cannot be decoded is not "no tags": no edit may replace it.
TEST_F(TagStorageTest, AnUnreadableAttributeIsNeverOverwritten)
{
    const QByteArray garbage("not a property list");
    const QByteArray mixed =
        *PropertyList::serialize(QVariantList{QStringLiteral("Red\n6"), 1}, PropertyList::Format::Binary);
    for (const QByteArray &bytes : {garbage, mixed}) {
        const QString path = newFile(QString::fromLatin1(bytes.toHex().left(16)));
        setRawAttribute(path, bytes);
        EXPECT_EQ(manager().readTagEntryList(url(path)).status, TagAttribute::Status::Unreadable);
        EXPECT_TRUE(manager().tagNames(url(path)).isEmpty());

        EXPECT_FALSE(manager().setTags({"Work"}, url(path)));
        EXPECT_FALSE(manager().addColorTag(TagColor::Red, url(path)));
        EXPECT_FALSE(manager().removeColorTag(TagColor::Red, url(path)));
        EXPECT_TRUE(manager().writeTagEntries({"Work"}, url(path)).has_value());
        EXPECT_EQ(rawAttribute(path), bytes);
    }
    EXPECT_EQ(writesSinceSetUp(), 0u);
    EXPECT_TRUE(storedRecent().isEmpty());
    ASSERT_EQ(failures.size(), 6u);
    EXPECT_EQ(failures.front().message, L10n::text(QStringLiteral("tags.error.unreadable")));
    EXPECT_EQ(failures.front().operationID, std::nullopt);
}

// Tag attributes arrive with copied and unpacked files. Hostile ones crash nothing, read as
// unreadable (never as a part of what they hold), and stay as they are through every edit.
TEST_F(TagStorageTest, HostileAttributesReadAsUnreadableAndAreLeftUntouched)
{
    const char *const samples[] = {
        "tags-nul-string.bplist",        // "Wo\0rk", written by Python's plistlib
        "tags-lone-surrogate.bplist",    // UTF-16 "a\uD800"
        "tags-shared-references.bplist", // forty arrays, each referring twice to the next
        "tags-self-reference.bplist",    // an array holding itself
    };
    for (const char *sample : samples) {
        SCOPED_TRACE(sample);
        const QByteArray bytes = TestData::read(QStringLiteral("plist/") + QString::fromLatin1(sample));
        const QString path = newFile(QString::fromLatin1(sample));
        setRawAttribute(path, bytes);
        EXPECT_EQ(manager().readTagEntryList(url(path)).status, TagAttribute::Status::Unreadable);
        EXPECT_TRUE(manager().tagNames(url(path)).isEmpty());
        EXPECT_FALSE(manager().addColorTag(TagColor::Blue, url(path)));
        EXPECT_EQ(rawAttribute(path), bytes);
    }
}

TEST_F(TagStorageTest, ClearingAllTagsRemovesEvenAnUnreadableAttribute)
{
    const QString path = newFile();
    setRawAttribute(path, "garbage");
    EXPECT_TRUE(manager().setTags({}, url(path)));
    EXPECT_EQ(rawAttribute(path), std::nullopt);
}

TEST_F(TagStorageTest, AFileSystemWithoutUserAttributesReportsTagsAsUnsupported)
{
    const QString path = QStringLiteral("/proc/self/comm");
    if (manager().readTagEntryList(url(path)).status != TagAttribute::Status::Unsupported)
        GTEST_SKIP() << "procfs here accepts user attributes";
    const QUuid operation = QUuid::createUuid();
    EXPECT_FALSE(manager().setTags({"Work"}, url(path), operation));
    EXPECT_FALSE(manager().setTags({}, url(path)));
    EXPECT_EQ(writesSinceSetUp(), 0u);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].operationID, operation);
    EXPECT_EQ(failures[0].message, L10n::text(QStringLiteral("tags.error.unsupported")));
    EXPECT_EQ(failures[1].operationID, std::nullopt);
}

TEST_F(TagStorageTest, FailuresOffTheMainThreadAreReportedOnIt)
{
    const QString path = newFile();
    setRawAttribute(path, "garbage");
    const QUuid operation = QUuid::createUuid();
    bool result = true;
    std::thread worker([&] { result = manager().setTags({"Work"}, url(path), operation); });
    worker.join();
    EXPECT_FALSE(result);
    ASSERT_TRUE(waitUntil([this] { return failures.size() == 1; }));
    EXPECT_EQ(failures[0].operationID, operation);
    EXPECT_EQ(failures[0].url, url(path));
}

// In the application nobody replaces the sink: a failed write becomes a failed tag operation of
// the progress tracker, or a row under the bulk edit's own operation.
TEST_F(TagStorageTest, FailuresReachTheProgressTracker)
{
    manager().setFailureSink({});
    const QString path = newFile();
    setRawAttribute(path, "garbage");
    const auto &tracker = FileOperationProgressTracker::shared();

    EXPECT_FALSE(manager().setTags({"Work"}, url(path)));
    ASSERT_EQ(tracker.failedFiles().value().size(), 1);
    const FailedFileInfo single = tracker.failedFiles().value().first();
    EXPECT_EQ(single.sourceURL, url(path));
    EXPECT_EQ(single.operationType, L10n::text(QStringLiteral("menu.tag")));
    EXPECT_FALSE(single.canRetry);
    ASSERT_EQ(tracker.results().value().size(), 1);
    EXPECT_EQ(tracker.results().value().first().id, single.operationID);
    EXPECT_EQ(tracker.results().value().first().outcome, FileOperationOutcome::failed);

    const QUuid bulkEdit = QUuid::createUuid();
    EXPECT_FALSE(manager().setTags({"Work"}, url(path), bulkEdit));
    ASSERT_EQ(tracker.failedFiles().value().size(), 2);
    EXPECT_EQ(tracker.failedFiles().value().last().operationID, bulkEdit);
    EXPECT_EQ(tracker.results().value().size(), 1) << "the bulk edit completes its own operation";
}

// Writers on several threads: every read-modify-write sees the one before it.
TEST_F(TagStorageTest, ConcurrentWritersNeverLoseATag)
{
    const QString path = newFile();
    const std::vector<TagColor> colors = {TagColor::Gray,   TagColor::Green, TagColor::Purple,
                                          TagColor::Blue,   TagColor::Yellow, TagColor::Red,
                                          TagColor::Orange};
    std::vector<std::thread> writers;
    for (const TagColor color : colors)
        writers.emplace_back([&, color] {
            for (int round = 0; round < 5; ++round) {
                manager().addColorTag(color, url(path));
                manager().recordRecentTagNames({QStringLiteral("r%1").arg(int(color))});
            }
        });
    for (std::thread &writer : writers)
        writer.join();
    TagColorList found = manager().tagColors(url(path));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, TagColorList(colors.begin(), colors.end()));
    EXPECT_EQ(storedRecent().size(), 7 + 7) << "seven colour names and seven recorded names";
}

} // namespace
