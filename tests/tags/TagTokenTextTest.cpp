#include "platform/Clock.h"
#include "support/FakeTime.h"
#include "tags/TagEditingEndSuppression.h"
#include "tags/TagTokenText.h"

#include <gtest/gtest.h>

TEST(TagTokenTextTest, SplitsAtCommasIdeographicCommasAndLineFeeds)
{
    struct Case
    {
        QString text;
        QStringList pieces;
    };
    const std::vector<Case> cases = {
        {"Work", {"Work"}},
        {"Work,Home", {"Work", "Home"}},
        {"仕事、家", {"仕事", "家"}},
        {"a\nb", {"a", "b"}},
        {",, ,a,", {" ", "a"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TagTokenText::split(c.text), c.pieces) << qPrintable(c.text);
    EXPECT_TRUE(TagTokenText::containsCommitSeparator("a、"));
    EXPECT_FALSE(TagTokenText::containsCommitSeparator("a\nb"));
}

TEST(TagTokenTextTest, TypedNamesGoInAtTheInsertionPoint)
{
    struct Case
    {
        const char *what;
        QStringList stored;
        qsizetype index;
        QString typed;
        QStringList names;
        qsizetype newIndex;
        bool typedAny;
    };
    const std::vector<Case> cases = {
        {"at the end", {"A", "B"}, 2, "C", {"A", "B", "C"}, 3, true},
        {"in the middle, typed order", {"A", "B"}, 1, "X, Y", {"A", "X", "Y", "B"}, 3, true},
        {"an existing name in another case is skipped", {"Work"}, 1, "work", {"Work"}, 1, true},
        {"repeats within the text count once", {}, 0, "a,A,b", {"a", "b"}, 2, true},
        {"only spaces and commas: nothing typed", {"A"}, 1, " , ,", {"A"}, 1, false},
        {"index is clamped", {"A"}, 7, "B", {"A", "B"}, 2, true},
        {"line feeds split", {}, 0, "one\ntwo", {"one", "two"}, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto insertion = TagTokenText::insertTyped(c.stored, c.index, c.typed);
        EXPECT_EQ(insertion.names, c.names);
        EXPECT_EQ(insertion.index, c.newIndex);
        EXPECT_EQ(insertion.typedAny, c.typedAny);
    }
}

TEST(TagEditingEndSuppressionTest, AnnouncedInterruptionsAndGracePeriod)
{
    FakeTime time;
    TagEditingEndSuppression suppression(time);
    EXPECT_FALSE(suppression.isEditingEndSuppressed());

    suppression.registerInternalInterruption();
    suppression.registerInternalInterruption();
    time.advance(600); // past the grace period: the two announcements still count
    EXPECT_TRUE(suppression.isEditingEndSuppressed());
    EXPECT_TRUE(suppression.isEditingEndSuppressed());
    EXPECT_FALSE(suppression.isEditingEndSuppressed());

    suppression.registerInternalInterruption();
    time.advance(1201); // announcements lapse together
    EXPECT_FALSE(suppression.isEditingEndSuppressed());
    EXPECT_EQ(suppression.pendingInterruptions(), 0);

    suppression.registerInternalInterruption();
    EXPECT_TRUE(suppression.isEditingEndSuppressed()); // consumes the announcement
    time.advance(500);
    EXPECT_TRUE(suppression.isEditingEndSuppressed()); // within 0.55 s
    time.advance(100);
    EXPECT_FALSE(suppression.isEditingEndSuppressed());
}

TEST(TagEditingEndSuppressionTest, ReturnWithinAFractionOfASecondConfirmsComposition)
{
    FakeTime time;
    TagEditingEndSuppression suppression(time);
    EXPECT_FALSE(suppression.isConfirmingComposition());
    suppression.noteCompositionChange();
    EXPECT_TRUE(suppression.isConfirmingComposition());
    time.advance(299);
    EXPECT_TRUE(suppression.isConfirmingComposition());
    time.advance(1);
    EXPECT_FALSE(suppression.isConfirmingComposition());
}
