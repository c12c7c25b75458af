#include "platform/UserDefaults.h"
#include "model/CompletionNotificationThreshold.h"
#include "progress/FileOperationOutcome.h"
#include "progress/FileOperationResult.h"
#include "model/NotificationFolderDestination.h"
#include "progress/OperationRelatedTarget.h"

#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QUrl fileURL(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

TEST(OperationRecordsTest, EnumerationsReadOnlyTheirExactRawValues)
{
    EXPECT_EQ(fileOperationOutcomeFromRawValue("cancelled"), FileOperationOutcome::cancelled);
    EXPECT_EQ(fileOperationOutcomeFromRawValue("partiallyFailed"), FileOperationOutcome::partiallyFailed);
    EXPECT_EQ(fileOperationOutcomeFromRawValue("Cancelled"), std::nullopt);
    EXPECT_EQ(rawValue(FileOperationOutcome::unknown), QStringLiteral("unknown"));

    EXPECT_EQ(completionNotificationThresholdFromRawValue(30), CompletionNotificationThreshold::thirtySeconds);
    EXPECT_EQ(completionNotificationThresholdFromRawValue(0), CompletionNotificationThreshold::all);
    EXPECT_EQ(completionNotificationThresholdFromRawValue(15), std::nullopt);
    QList<int> seconds;
    for (auto threshold : allCompletionNotificationThresholds())
        seconds << rawValue(threshold);
    EXPECT_EQ(seconds, (QList<int>{0, 5, 10, 30, 60}));

    EXPECT_EQ(notificationFolderDestinationFromRawValue("newWindow"), NotificationFolderDestination::newWindow);
    EXPECT_EQ(notificationFolderDestinationFromRawValue("NewWindow"), std::nullopt);
    EXPECT_EQ(notificationFolderDestinationFromStoredValue(QStringLiteral("newWindow")),
              NotificationFolderDestination::newWindow);
    EXPECT_EQ(notificationFolderDestinationFromStoredValue(QStringLiteral("newwindow")),
              NotificationFolderDestination::existing);
    EXPECT_EQ(notificationFolderDestinationFromStoredValue(std::nullopt), NotificationFolderDestination::existing);
}

TEST(OperationRecordsTest, SummaryFillsTheFormatInOrder)
{
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"en"});
    FileOperationResult result;
    result.operationType = QStringLiteral("Copy %2");
    result.outcome = FileOperationOutcome::partiallyFailed;
    result.succeededCount = 3;
    result.failedCount = 2;
    EXPECT_EQ(result.localizedSummary(), QStringLiteral("Copy %2: Partially failed (3 succeeded, 2 failed)"));

    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"ja"});
    result.operationType = QStringLiteral("コピー");
    result.outcome = FileOperationOutcome::cancelled;
    EXPECT_EQ(result.localizedSummary(), QStringLiteral("コピー: キャンセル（成功 3 件、失敗 2 件）"));
}

TEST(OperationRecordsTest, RelatedTargetIsAvailableWhileFolderAndItemsExist)
{
    TempTree tree;
    const QString folder = tree.folder("dest");
    const QString a = tree.file("dest/a.txt", "a");
    const QString b = tree.file("dest/b.txt", "b");
    const QString plainFile = tree.file("plain", "x");

    EXPECT_TRUE((OperationRelatedTarget{fileURL(folder), {}}).isAvailable());
    EXPECT_TRUE((OperationRelatedTarget{fileURL(folder), {fileURL(a), fileURL(b)}}).isAvailable());
    EXPECT_FALSE((OperationRelatedTarget{fileURL(plainFile), {}}).isAvailable());
    EXPECT_FALSE((OperationRelatedTarget{fileURL(tree.path("gone")), {}}).isAvailable());
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_FALSE((OperationRelatedTarget{fileURL(folder), {fileURL(a), fileURL(b)}}).isAvailable());
}

TEST(OperationRecordsTest, RelatedTargetsMergeByStandardisedFolder)
{
    QList<OperationRelatedTarget> targets;
    const QUrl item = fileURL("/A/B/x");
    addRelatedTarget(fileURL("/A/C/../B"), item, targets);
    addRelatedTarget(fileURL("/A/B/"), item, targets);              // same folder, same item
    addRelatedTarget(fileURL("/A/B"), std::nullopt, targets);       // no item: nothing changes
    addRelatedTarget(fileURL("/Z"), std::nullopt, targets);
    addRelatedTarget(fileURL("/A/B"), fileURL("/A/B/y"), targets);
    addRelatedTarget(fileURL("/Z"), fileURL("/Z/../Z/q"), targets); // the item is kept as given

    const QList<OperationRelatedTarget> expected = {
        {fileURL("/A/B"), {item, fileURL("/A/B/y")}},
        {fileURL("/Z"), {fileURL("/Z/../Z/q")}},
    };
    EXPECT_EQ(targets, expected);
}

} // namespace
