#include "rename/SmartRenamePreview.h"

#include "platform/FilePath.h"
#include "rename/SmartRenamePreviewModel.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Rules = SmartRenameRules;
using Position = SmartRenameRules::Position;
const QByteArray folder = "/data/folder";

SmartRenameSourceItem item(const QByteArray &name, bool isDirectory = false)
{
    return {FilePath::toUrl(folder + "/" + name), FilePath::displayText(name), {}, isDirectory};
}

Rules replacing(const QString &find, const QString &replacement, bool matchCase = false)
{
    Rules rules;
    rules.replace = {true, find, replacement, matchCase};
    return rules;
}

Rules adding(const QString &text, Position position = Position::after)
{
    Rules rules;
    rules.addText = {true, text, position};
    return rules;
}

Rules numbering(int start, int digits, Position position)
{
    Rules rules;
    rules.number = {true, start, digits, position};
    return rules;
}

QStringList targetNames(const SmartRenamePreviewResults &results)
{
    QStringList names;
    for (const SmartRenamePreviewResult &result : results)
        names.append(result.targetName);
    return names;
}

TEST(SmartRenamePreviewTest, RulesChangeTheNameBeforeTheExtensionInTheGivenOrder)
{
    struct Case
    {
        const char *what;
        SmartRenameSourceItems items;
        Rules rules;
        QStringList targets;
    };
    Rules all = replacing(QStringLiteral("draft"), QStringLiteral("final"));
    all.addText = {true, QStringLiteral("-"), Position::before};
    all.number = {true, 7, 3, Position::before};
    const Case cases[] = {
        {"no rule on: nothing changes", {item("a.txt")}, Rules{}, {"a.txt"}},
        {"the extension is kept", {item("report.txt")}, adding(QStringLiteral("-v2")), {"report-v2.txt"}},
        {"only the last extension", {item("backup.tar.gz")}, adding(QStringLiteral("_old")), {"backup.tar_old.gz"}},
        {"a folder's whole name", {item("photos.2024", true)}, adding(QStringLiteral("-old")), {"photos.2024-old"}},
        {"a leading dot is no extension", {item(".profile")}, adding(QStringLiteral("~")), {".profile~"}},
        {"a trailing dot is no extension", {item("notes.")}, adding(QStringLiteral("1")), {"notes.1"}},
        {"text before", {item("b.png")}, adding(QStringLiteral("IMG_"), Position::before), {"IMG_b.png"}},
        {"numbered in the order given, not by name",
         {item("c.txt"), item("a.txt"), item("b.txt")},
         numbering(1, 2, Position::before),
         {"01c.txt", "02a.txt", "03b.txt"}},
        {"numbers grow past their digits", {item("a"), item("b")}, numbering(9, 1, Position::after), {"a9", "b10"}},
        {"replace ignores case unless asked", {item("Draft DRAFT.md")}, replacing("draft", "x"), {"x x.md"}},
        {"replace with case", {item("Draft draft.md")}, replacing("draft", "x", true), {"Draft x.md"}},
        {"replace never reaches the extension", {item("txt.txt")}, replacing("txt", "doc"), {"doc.txt"}},
        {"replace, add, then number", {item("draft.odt")}, all, {"007-final.odt"}},
    };
    for (const Case &c : cases) {
        const SmartRenamePreviewResults results = SmartRenamePreview(c.items).compute(c.rules, {});
        EXPECT_EQ(targetNames(results), c.targets) << c.what;
        for (const SmartRenamePreviewResult &result : results) {
            EXPECT_EQ(result.hasChanges, result.targetName != result.source.originalName) << c.what;
            EXPECT_EQ(FilePath::fromUrl(result.targetURL), folder + "/" + result.targetName.toUtf8()) << c.what;
            EXPECT_FALSE(result.conflict.has_value()) << c.what;
        }
    }
}

TEST(SmartRenamePreviewTest, Conflicts)
{
    using Conflicts = QList<std::optional<SmartRenameConflict>>;
    constexpr auto none = std::nullopt;
    struct Case
    {
        const char *what;
        SmartRenameSourceItems items;
        Rules rules;
        Conflicts conflicts;
        QSet<QByteArray> folderEntries = {};
    };
    const QByteArray latin1Name("caf\xe9");
    const Case cases[] = {
        {"onto another selected item's name (one half of a swap)",
         {item("a"), item("b")}, replacing("a", "b"), {SmartRenameConflict::selectedItemName, none}},
        {"two items onto one name", {item("a.txt"), item("A.txt")}, replacing("a", "z"),
         {SmartRenameConflict::duplicateTarget, SmartRenameConflict::duplicateTarget}},
        {"names compare byte for byte: case differs, no clash", {item("a.txt"), item("A.txt")},
         replacing("a", "z", true), {none, none}},
        {"an entry of the folder", {item("old.txt")}, replacing("old", "new"), {SmartRenameConflict::existingItem},
         {"old.txt", "new.txt"}},
        {"an entry of another folder does not count", {item("old.txt")}, replacing("old", "other"), {none},
         {"old.txt", "new.txt"}},
        {"empty", {item("abc")}, replacing("abc", ""), {SmartRenameConflict::invalidName}},
        {"a slash", {item("x")}, replacing("x", "a/b"), {SmartRenameConflict::invalidName}},
        {"a lone dot", {item("x")}, replacing("x", "."), {SmartRenameConflict::invalidName}},
        {"two dots", {item("x")}, replacing("x", ".."), {SmartRenameConflict::invalidName}},
        {"NUL", {item("x")}, replacing("x", QString(QChar(0))), {SmartRenameConflict::invalidName}},
        {"256 bytes", {item("x")}, adding(QString(255, QLatin1Char('y'))), {SmartRenameConflict::invalidName}},
        {"255 bytes", {item("x")}, adding(QString(254, QLatin1Char('y'))), {none}},
        {"256 bytes of two-byte letters", {item("é")}, adding(QString(127, QChar(0xE9))),
         {SmartRenameConflict::invalidName}},
        {"a name that is not UTF-8 never changes", {item(latin1Name)}, adding(QStringLiteral("x")), {none}},
    };
    for (const Case &c : cases) {
        SmartRenamePreview::FolderEntries entries;
        if (!c.folderEntries.isEmpty())
            entries.insert(folder, c.folderEntries);
        const SmartRenamePreviewResults results = SmartRenamePreview(c.items).compute(c.rules, entries);
        Conflicts conflicts;
        for (const SmartRenamePreviewResult &result : results)
            conflicts.append(result.conflict);
        EXPECT_EQ(conflicts, c.conflicts) << c.what;
    }

    const SmartRenamePreviewResults kept =
        SmartRenamePreview({item(latin1Name)}).compute(adding(QStringLiteral("x")), {});
    EXPECT_FALSE(kept.first().hasChanges);
    EXPECT_EQ(FilePath::fromUrl(kept.first().targetURL), folder + "/" + latin1Name);
}

TEST(SmartRenamePreviewTest, TheChangedSpanIsMarked)
{
    struct Case
    {
        QString original;
        QString target;
        QString marked;
    };
    const Case cases[] = {
        {"report.txt", "report-v2.txt", "report<span class=\"changed\">-v2</span>.txt"},
        {"a.txt", "IMG_a.txt", "<span class=\"changed\">IMG_</span>a.txt"},
        {"draft.md", "final.md", "<span class=\"changed\">final</span>.md"},
        {"a<b>.txt", "a<b>&1.txt", "a&lt;b&gt;<span class=\"changed\">&amp;1</span>.txt"},
        {"x😀.txt", "x😁.txt", "x<span class=\"changed\">😁</span>.txt"},
        {"abc", "ac", "ac"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SmartRenamePreview::attributedName(c.original, c.target), c.marked) << c.target.toStdString();
}

TEST(SmartRenamePreviewTest, TheModelFollowsTheResults)
{
    SmartRenamePreviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto preview = std::make_shared<const SmartRenamePreview>(
        SmartRenameSourceItems{item("a.txt"), item("b.txt"), item(QByteArray("caf\xe9"))});
    model.setPreview(preview);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, SmartRenamePreviewModel::targetColumn).data().toString(), QStringLiteral("a.txt"));
    model.setOutcome(preview->evaluate(adding("1"), {}));
    EXPECT_EQ(model.index(0, SmartRenamePreviewModel::targetColumn).data().toString(), QStringLiteral("a1.txt"));
    EXPECT_EQ(model.index(0, SmartRenamePreviewModel::targetColumn)
                  .data(SmartRenamePreviewModel::attributedTargetNameRole)
                  .toString(),
              QStringLiteral("a<span class=\"changed\">1</span>.txt"));
    EXPECT_FALSE(model.index(2, SmartRenamePreviewModel::conflictColumn).data().toString().isEmpty())
        << "a name that is not text says why it is kept";
    model.setOutcome(preview->evaluate(replacing("a", "b"), {}));
    EXPECT_EQ(model.index(0, SmartRenamePreviewModel::conflictColumn).data(SmartRenamePreviewModel::hasConflictRole),
              QVariant(true));
    EXPECT_FALSE(model.index(0, SmartRenamePreviewModel::conflictColumn).data().toString().isEmpty());
    EXPECT_EQ(model.results().size(), 3);
    model.setPreview(std::make_shared<const SmartRenamePreview>(SmartRenameSourceItems{item("c")}));
    EXPECT_EQ(model.rowCount(), 1);
    model.setPreview(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
