#include "commands/ActionDefinition.h"
#include "commands/ActionExecutionContext.h"
#include "commands/ActionRunResult.h"
#include "commands/ActionSourceType.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

TEST(ExtensionActionModelTest, SourceTypesOnlyFromTheirExactRawText)
{
    struct Case { QString raw; std::optional<ActionSourceType> type; };
    const Case cases[] = {
        {"automator", ActionSourceType::automator}, {"shortcuts", ActionSourceType::shortcuts},
        {"script", ActionSourceType::script},       {"builtin", ActionSourceType::builtin},
        {"Automator", std::nullopt},                {"shortcuts ", std::nullopt},
        {"workflow", std::nullopt},                 {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ActionSourceTypes::fromRawValue(c.raw), c.type) << c.raw.toStdString();
    for (ActionSourceType type : ActionSourceTypes::all())
        EXPECT_EQ(qHash(type, 7), qHash(ActionSourceTypes::rawValue(type), 7));
}

TEST(ExtensionActionModelTest, DefinitionRecords)
{
    const ActionDefinition plain{"builtin:x", "X", ActionSourceType::builtin, std::nullopt};
    const QJsonObject encoded = plain.toJson();
    EXPECT_EQ(encoded.keys(), (QStringList{"displayName", "id", "sourceType"}));
    EXPECT_EQ(encoded.value("sourceType").toString(), "builtin");
    EXPECT_EQ(ActionDefinition::fromJson(encoded), plain);

    const ActionDefinition withURL{"automator:/s/Resize.workflow", "Resize", ActionSourceType::automator,
                                   QUrl::fromLocalFile("/s/Resize.workflow")};
    EXPECT_EQ(ActionDefinition::fromJson(withURL.toJson()), withURL);
    EXPECT_NE(withURL, (ActionDefinition{withURL.id, withURL.displayName, withURL.sourceType,
                                         QUrl::fromLocalFile("/s/Other.workflow")}));
    EXPECT_NE(withURL, (ActionDefinition{withURL.id, withURL.displayName, withURL.sourceType, std::nullopt}));

    QJsonObject missingName = encoded;
    missingName.remove("displayName");
    EXPECT_FALSE(ActionDefinition::fromJson(missingName));
    QJsonObject otherType = encoded;
    otherType.insert("sourceType", "workflow");
    EXPECT_FALSE(ActionDefinition::fromJson(otherType));
    QJsonObject numberID = encoded;
    numberID.insert("id", 3);
    EXPECT_FALSE(ActionDefinition::fromJson(numberID));
}

TEST(ExtensionActionModelTest, ContextsCompareInOrder)
{
    const QUrl a = QUrl::fromLocalFile("/a"), b = QUrl::fromLocalFile("/b"), folder = QUrl::fromLocalFile("/");
    EXPECT_EQ((ActionExecutionContext{{a, b}, folder}), (ActionExecutionContext{{a, b}, folder}));
    EXPECT_NE((ActionExecutionContext{{a, b}, folder}), (ActionExecutionContext{{b, a}, folder}));
    EXPECT_NE((ActionExecutionContext{{a}, folder}), (ActionExecutionContext{{a}, a}));
}

TEST(ExtensionActionModelTest, RunResultRecords)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const ActionRunResult result{"automator:/w", start, start.addSecs(2), 3, "out", "err"};
    ActionRunResult later = result;
    later.finishedAt = start.addSecs(3);
    EXPECT_NE(result, later);

    const std::optional<QJsonObject> encoded = result.toJson();
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->size(), 6);
    EXPECT_EQ(ActionRunResult::fromJson(*encoded), result);

    QJsonObject tooLarge = *encoded;
    tooLarge.insert("terminationStatus", 4294967296.0);
    EXPECT_FALSE(ActionRunResult::fromJson(tooLarge));
    QJsonObject missing = *encoded;
    missing.remove("standardError");
    EXPECT_FALSE(ActionRunResult::fromJson(missing));
}

} // namespace
