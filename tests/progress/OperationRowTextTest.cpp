#include "platform/ByteCountText.h"
#include "platform/L10n.h"
#include "progress/OperationRowText.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime start(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());

FileOperationInfo operation(QStringList names = {"a.txt"}, QString destination = "Dest", bool archive = false,
                            qint64 total = 1000, Progress::Unit unit = Progress::Unit::Bytes)
{
    QList<QUrl> sources;
    for (const QString &name : names)
        sources.append(QUrl::fromLocalFile("/src/" + name));
    return {QUuid::createUuid(), "Copy", archive, Progress::create(total, unit), sources, names, destination,
            start, std::nullopt, std::nullopt};
}

QString seconds(int s)
{
    return L10n::format("progress.duration.secondsFormat", {QString::number(s)});
}

QString left(const QString &duration)
{
    return L10n::format("progress.eta.remainingFormat", {duration});
}

TEST(OperationRowTextTest, DurationText)
{
    struct Case
    {
        double seconds;
        QString expected;
    };
    const Case cases[] = {
        {0, seconds(0)},
        {59.9, seconds(59)},
        {60, L10n::format("progress.duration.minutesSecondsFormat", {"1", "0"})},
        {125.7, L10n::format("progress.duration.minutesSecondsFormat", {"2", "5"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(durationText(c.seconds), c.expected) << c.seconds;
}

TEST(OperationRowTextTest, RemainingTime)
{
    const QString calculating = L10n::text("progress.eta.calculating");
    struct Case
    {
        double fraction;
        double elapsed;
        QString expected;
    };
    const Case cases[] = {
        {0.01, 30, calculating},
        {0.5, 1.0, calculating},
        {0.5, 10, left(seconds(10))},
        {1.0, 10, left(seconds(0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OperationRowText::remainingText(c.fraction, c.elapsed), c.expected) << c.fraction << " " << c.elapsed;
}

TEST(OperationRowTextTest, DescriptionNamesItemsAndDestination)
{
    struct Case
    {
        QStringList names;
        QString destination;
        QString expected;
    };
    const QString one = L10n::format("progress.file.singleFormat", {"a.txt"});
    const Case cases[] = {
        {{"a.txt"}, "Dest", L10n::format("progress.description.withDestinationFormat", {"Copy", one, "Dest"})},
        {{}, "Dest", L10n::format("progress.description.withDestinationFormat",
                                  {"Copy", L10n::format("progress.items.countFormat", {"0"}), "Dest"})},
        {{"a", "b", "c"}, "", L10n::format("progress.description.noDestinationFormat",
                                          {"Copy", L10n::format("progress.items.countFormat", {"3"})})},
    };
    for (const Case &c : cases) {
        const OperationRowText row = OperationRowText::make(operation(c.names, c.destination), 0, start, false);
        EXPECT_EQ(row.description, c.expected);
        EXPECT_FALSE(row.descriptionIsError);
    }
    FileOperationInfo failing = operation();
    failing.errorMessage = "Disk full";
    const OperationRowText row = OperationRowText::make(failing, 0, start, false);
    EXPECT_EQ(row.description, "Disk full");
    EXPECT_TRUE(row.descriptionIsError);
}

TEST(OperationRowTextTest, DetailLineStates)
{
    using State = OperationRowText::DetailState;
    const QDateTime tenSecondsLater = start.addSecs(10);
    const QString suffix = L10n::format("progress.items.countParenthesizedFormat", {"2"});

    FileOperationInfo plain = operation();
    OperationRowText row = OperationRowText::make(plain, 0.5, tenSecondsLater, false);
    EXPECT_EQ(row.detail, ByteCountText::file(500) + " / " + ByteCountText::file(1000) + "  " + left(seconds(10)));
    EXPECT_EQ(row.detailState, State::progress);
    EXPECT_FALSE(row.indeterminate);
    EXPECT_DOUBLE_EQ(row.barValue, 0.5);

    FileOperationInfo two = operation({"a", "b"});
    EXPECT_TRUE(OperationRowText::make(two, 0.5, tenSecondsLater, false).detail.contains(suffix))
        << "several items carry the count";
    EXPECT_FALSE(OperationRowText::make(plain, 0.5, tenSecondsLater, false).detail.contains("("));

    FileOperationInfo empty = operation({"a"}, "Dest", false, 0);
    EXPECT_TRUE(OperationRowText::make(empty, 0, tenSecondsLater, false)
                    .detail.startsWith(ByteCountText::file(0) + " / " + ByteCountText::file(0)));

    FileOperationInfo items = operation({"a", "b", "c"}, "", false, 3, Progress::Unit::Items);
    EXPECT_EQ(OperationRowText::make(items, 1.0 / 3, tenSecondsLater, false).detail,
              L10n::format("progress.detail.itemsFormat", {"1", "3"}) + "  " + left(seconds(20)))
        << "items are counted as items, never as bytes";

    FileOperationInfo archive = operation({"a"}, "Dest", true);
    row = OperationRowText::make(archive, 0.001, tenSecondsLater, false);
    EXPECT_EQ(row.detailState, State::working);
    EXPECT_EQ(row.detail, L10n::text("progress.detail.working"));
    EXPECT_TRUE(row.indeterminate);
    row = OperationRowText::make(archive, 0.002, tenSecondsLater, false);
    EXPECT_EQ(row.detailState, State::progress);
    EXPECT_FALSE(row.indeterminate);

    row = OperationRowText::make(plain, 0.5, tenSecondsLater, true);
    EXPECT_EQ(row.detailState, State::cancelling);
    EXPECT_FALSE(row.showsCancel);

    archive.progress->cancel();
    row = OperationRowText::make(archive, 0, tenSecondsLater, false);
    EXPECT_EQ(row.detailState, State::cancelled);
    EXPECT_EQ(row.detail, L10n::text("progress.detail.cancelled"));
    EXPECT_FALSE(row.indeterminate) << "a cancelled archive shows a still bar";
    EXPECT_FALSE(row.showsCancel);

    FileOperationInfo fixed = operation();
    fixed.progress->setCancellable(false);
    EXPECT_FALSE(OperationRowText::make(fixed, 0.5, tenSecondsLater, false).showsCancel);
}

TEST(OperationRowTextTest, FailedRowsNameOnlyTheItem)
{
    const FailedFileInfo failure{QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile("/deep/folder/a&b.txt"),
                                 QUrl::fromLocalFile("/dest/a&b.txt"), "Copy", "No space", true, start};
    EXPECT_EQ(failedRowDescription(failure), L10n::format("progress.operation.failedFormat", {"Copy", "a&b.txt"}));
    EXPECT_EQ(failureDetailText(failure), "/deep/folder/a&b.txt\n→ /dest/a&b.txt\nNo space");
    // A name that is not UTF-8 still shows, byte for byte where it can.
    EXPECT_EQ(displayPath(QUrl("file:///x/caf%C3%A9")), QString::fromUtf8("/x/café"));
}

} // namespace
