#include "tags/TagColor.h"
#include "tags/TagManager.h"
#include "tags/TagNames.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    QString name;
    std::optional<TagColor> color;
};

TEST(TagVocabularyTest, RawValuesMapOnlyZeroToSeven)
{
    EXPECT_EQ(TagColors::fromRawValue(0), TagColor::None);
    EXPECT_EQ(TagColors::fromRawValue(6), TagColor::Red);
    EXPECT_EQ(TagColors::fromRawValue(7), TagColor::Orange);
    for (qint64 value : {qint64(8), qint64(255), qint64(-1)})
        EXPECT_EQ(TagColors::fromRawValue(value), std::nullopt) << value;
    ASSERT_EQ(TagColors::all().size(), 8u);
    EXPECT_EQ(TagColors::all().front(), TagColor::None);
    EXPECT_EQ(TagColors::all().back(), TagColor::Orange);
    EXPECT_EQ(TagColors::displayColor(TagColor::None).alpha(), 0);
    EXPECT_EQ(TagColors::displayColor(TagColor::Red), QColor::fromRgbF(1.0f, 0.35f, 0.35f));
}

TEST(TagVocabularyTest, TagNamesDenoteColoursByTheNameTables)
{
    const std::vector<NameCase> cases = {
        {QStringLiteral("グレイ"), TagColor::Gray},
        {QStringLiteral("グレー"), TagColor::Gray},
        {QStringLiteral("Grey"), TagColor::Gray},
        {QStringLiteral("GRAY"), TagColor::Gray},
        {QStringLiteral("緑"), TagColor::Green},
        {QStringLiteral("黄色"), TagColor::Yellow},
        {QStringLiteral("rEd"), TagColor::Red},
        {QStringLiteral("赤"), TagColor::Red},
        {QStringLiteral("ＲＥＤ"), std::nullopt}, // full-width letters
        {QStringLiteral("レッド "), std::nullopt},
        {QStringLiteral(" red"), std::nullopt},
        {QStringLiteral("None"), std::nullopt},
        {QStringLiteral("none"), std::nullopt},
        {QStringLiteral("Work"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(TagColors::fromTagName(c.name), c.color) << c.name.toStdString();
}

TEST(TagVocabularyTest, EntriesTakeTheirLabelNumberBeforeTheirName)
{
    const std::vector<NameCase> cases = {
        {QStringLiteral("Work\n3"), TagColor::Purple},
        {QStringLiteral("Red\n0"), TagColor::Red},
        {QStringLiteral("Red"), TagColor::Red},
        {QStringLiteral("Purple\n4"), TagColor::Blue},
        {QStringLiteral("Work\n0"), std::nullopt},
        {QStringLiteral("Work\n9"), std::nullopt},
        {QStringLiteral("a\nb\n3"), std::nullopt},
        {QStringLiteral("red\nb\n3"), TagColor::Red},
        {QString(), std::nullopt},
        {QStringLiteral("\n5"), TagColor::Yellow},
        {QStringLiteral("+6"), std::nullopt},
        {QStringLiteral("Blue\n"), TagColor::Blue},
        {QStringLiteral("Blue\n 4"), TagColor::Blue},
        {QStringLiteral("Work\n 4"), std::nullopt},
        {QStringLiteral("Green\n-2"), TagColor::Green},
        {QStringLiteral("Work\n+3"), TagColor::Purple},
        {QStringLiteral("Work\n٣"), std::nullopt}, // not an ASCII digit
        {QStringLiteral("Red\n99999999999999999999"), TagColor::Red},
        {QStringLiteral("Work\n99999999999999999999"), std::nullopt},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(TagManager::tagColorOfEntry(c.name), c.color) << c.name.toStdString();
}

TEST(TagVocabularyTest, EntryNumbersParseAsSignedSixtyFourBitIntegers)
{
    auto numberOf = [](const char *entry) { return TagEntryParts::split(QString::fromUtf8(entry)).number(); };
    EXPECT_EQ(numberOf("a\n9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(numberOf("a\n-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(numberOf("a\n9223372036854775808"), std::nullopt);
    EXPECT_EQ(numberOf("a\n-0"), 0);
    EXPECT_EQ(numberOf("a\n+"), std::nullopt);
    EXPECT_EQ(numberOf("a\n-"), std::nullopt);
    EXPECT_EQ(numberOf("a\n3 "), std::nullopt);
    EXPECT_EQ(numberOf("a"), std::nullopt);
}

TEST(TagVocabularyTest, NormalizeCleansAndDropsCaseInsensitiveRepeats)
{
    EXPECT_EQ(normalizeTagNames({QStringLiteral("a\nb"), QStringLiteral("  A b \t"), QStringLiteral("x"),
                                 QString(), QStringLiteral("X")}),
              (QStringList{QStringLiteral("a b"), QStringLiteral("x")}));
    EXPECT_EQ(normalizeTagNames({QString(), QStringLiteral("  "), QStringLiteral("\n"),
                                 QStringLiteral("\u3000")}),
              QStringList());
    EXPECT_EQ(normalizeTagNames({QStringLiteral("Tag"), QStringLiteral("tag")}), QStringList{"Tag"});
    // Full Unicode case folding, independent of the locale; the stored form keeps its case.
    EXPECT_EQ(normalizeTagNames({QStringLiteral("ÄRGER"), QStringLiteral("ärger"),
                                 QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("σοφία")}),
              (QStringList{QStringLiteral("ÄRGER"), QStringLiteral("ΣΟΦΊΑ")}));
}

TEST(TagVocabularyTest, SortIsCaseInsensitiveNumericAndStable)
{
    QStringList names = {QStringLiteral("tag10"), QStringLiteral("Tag2"), QStringLiteral("b"),
                         QStringLiteral("A"), QStringLiteral("a")};
    sortTagNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"),
                                  QStringLiteral("Tag2"), QStringLiteral("tag10")}));
}

TEST(TagVocabularyTest, LocalizedColourNamesReadBackAsTheirColour)
{
    for (const TagColor color : TagColors::all()) {
        if (color == TagColor::None)
            continue;
        EXPECT_EQ(TagColors::fromTagName(TagColors::localizedName(color)), color)
            << TagColors::localizedName(color).toStdString();
    }
}

} // namespace
