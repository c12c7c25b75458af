#include "window/WorkspacePathValidator.h"

#include "model/Settings.h"
#include "platform/BookmarkData.h"
#include "platform/L10n.h"
#include "platform/Volumes.h"
#include "window/WorkspacePathReport.h"

#include "support/TempTree.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Validator = WorkspacePathValidator;

class WorkspacePathValidatorTest : public testing::Test
{
protected:
    TempTree tree;

    WorkspaceSnapshot workspace(const WorkspacePaneSnapshot &left, const WorkspacePaneSnapshot &right = {})
    {
        WorkspaceSnapshot snapshot;
        snapshot.id = QStringLiteral("W");
        snapshot.name = QStringLiteral("Work");
        snapshot.leftPane = left;
        snapshot.rightPane = right.directoryPath.isEmpty() ? pane(tree.root()) : right;
        return snapshot;
    }

    static WorkspacePaneSnapshot pane(const QString &folder, const QStringList &selected = {},
                                      const std::optional<QString> &active = std::nullopt)
    {
        WorkspacePaneSnapshot snapshot;
        snapshot.directoryPath = folder;
        snapshot.selectedPaths = selected;
        snapshot.activeDirectoryPath = active;
        return snapshot;
    }

    static WorkspacePaneSnapshot validated(WorkspacePaneSnapshot snapshot, bool *changed = nullptr,
                                           QList<WorkspacePathReplacement> *replacements = nullptr,
                                           QList<WorkspaceSelectionAdjustment> *adjustments = nullptr)
    {
        bool localChanged = false;
        QList<WorkspacePathReplacement> localReplacements;
        QList<WorkspaceSelectionAdjustment> localAdjustments;
        Validator::validateWorkspacePane(snapshot, InitialPaneTarget::left, true, localChanged, localReplacements,
                                         localAdjustments);
        if (changed)
            *changed = localChanged;
        if (replacements)
            *replacements = localReplacements;
        if (adjustments)
            *adjustments = localAdjustments;
        return snapshot;
    }
};

TEST_F(WorkspacePathValidatorTest, PaneRepairs)
{
    const QString f = tree.folder("f");
    tree.folder("f/sub");
    tree.file("f/kept.txt");
    tree.file("f/other.txt");
    tree.folder("f/a");
    tree.folder("outside");
    tree.file("outside/item");

    struct Case
    {
        const char *name;
        WorkspacePaneSnapshot stored;
        QString folder;
        QStringList selection;
        std::optional<QString> active;
        qint64 removed;
        qint64 reassigned;
        std::optional<QString> cleared;
        bool replaced;
    };
    const Case cases[] = {
        {"all there", pane(f, {f + "/kept.txt"}), f, {f + "/kept.txt"}, std::nullopt, 0, 0, std::nullopt, false},
        {"folder gone, parent kept", pane(f + "/gone"), f, {}, std::nullopt, 0, 0, std::nullopt, true},
        {"two selected: the first kept", pane(f, {f + "/kept.txt", f + "/other.txt"}), f, {f + "/kept.txt"},
         std::nullopt, 0, 0, std::nullopt, false},
        {"selection standardised", pane(f, {f + "/./sub/../kept.txt"}), f, {f + "/kept.txt"}, std::nullopt, 0, 0,
         std::nullopt, false},
        {"selected item deleted from the folder", pane(f, {f + "/deleted.txt"}), f, {}, std::nullopt, 1, 0,
         std::nullopt, false},
        {"deleted item below a kept folder", pane(f, {f + "/sub/x"}), f, {f + "/sub"}, std::nullopt, 0, 1,
         std::nullopt, false},
        {"selected item outside the folder", pane(f, {tree.path("outside/item")}), f, {}, std::nullopt, 1, 0,
         std::nullopt, false},
        {"active folder moves up silently", pane(f, {}, f + "/a/b"), f, {}, f + "/a", 0, 0, std::nullopt, false},
        {"active folder moves up to the pane folder", pane(f, {}, f + "/gone/b"), f, {}, f, 0, 0, std::nullopt,
         false},
        {"active folder outside is closed", pane(f, {}, tree.path("outside")), f, {}, std::nullopt, 0, 0,
         tree.path("outside"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        QList<WorkspacePathReplacement> replacements;
        QList<WorkspaceSelectionAdjustment> adjustments;
        const WorkspacePaneSnapshot result = validated(c.stored, &changed, &replacements, &adjustments);
        EXPECT_EQ(result.directoryPath, c.folder);
        EXPECT_EQ(result.selectedPaths, c.selection);
        EXPECT_EQ(result.activeDirectoryPath, c.active);
        EXPECT_EQ(replacements.size(), c.replaced ? 1 : 0);
        if (c.replaced) {
            EXPECT_EQ(replacements.first().oldPath, c.stored.directoryPath);
            EXPECT_EQ(replacements.first().newPath, c.folder);
        }
        const WorkspaceSelectionAdjustment adjustment =
            adjustments.isEmpty() ? WorkspaceSelectionAdjustment{InitialPaneTarget::left, 0, 0, std::nullopt}
                                : adjustments.first();
        EXPECT_EQ(adjustment.removedSelectionCount, c.removed);
        EXPECT_EQ(adjustment.reassignedSelectionCount, c.reassigned);
        EXPECT_EQ(adjustment.clearedActiveDirectoryPath, c.cleared);
        EXPECT_EQ(result.selectedBookmarkData.has_value(), !c.selection.isEmpty());
        // A pane that needed nothing but its new bookmark still counts as changed.
        EXPECT_TRUE(changed);
        // A second pass finds nothing more to repair.
        bool again = false;
        EXPECT_EQ(validated(result, &again), result);
        EXPECT_FALSE(again);
    }
}

TEST_F(WorkspacePathValidatorTest, ABookmarkFollowsARenamedFileAndAGoneOneIsDropped)
{
    const QString f = tree.folder("f");
    const QString before = tree.file("f/before.txt");
    WorkspacePaneSnapshot stored = pane(tree.root(), {before});
    stored.selectedBookmarkData = BookmarkData::create(QFile::encodeName(before));
    ASSERT_TRUE(QFile::rename(before, f + "/after.txt"));
    QList<WorkspacePathReplacement> replacements;
    WorkspacePaneSnapshot result = validated(stored, nullptr, &replacements);
    EXPECT_EQ(result.selectedPaths, QStringList{f + "/after.txt"});
    EXPECT_TRUE(replacements.isEmpty());

    // The bookmark's file outside the pane's folder takes the pane to the folder holding it.
    stored = pane(tree.folder("elsewhere"), {f + "/after.txt"});
    stored.selectedBookmarkData = BookmarkData::create(QFile::encodeName(f + "/after.txt"));
    result = validated(stored, nullptr, &replacements);
    EXPECT_EQ(result.directoryPath, f);
    EXPECT_TRUE(replacements.isEmpty());

    ASSERT_TRUE(QFile::remove(f + "/after.txt"));
    result = validated(stored);
    EXPECT_FALSE(result.selectedBookmarkData.has_value());
    EXPECT_TRUE(result.selectedPaths.isEmpty());
}

TEST_F(WorkspacePathValidatorTest, AFolderOnAnUnpluggedVolumeIsShownElsewhereButKeptAsStored)
{
    const QString volumes = Volumes::volumesFolderPath();
    if (volumes.isEmpty())
        GTEST_SKIP() << "no folder for removable volumes";
    const QString onVolume = volumes + QStringLiteral("/NoSuchDisk/Photos");
    EXPECT_TRUE(Validator::isOnMissingVolume(onVolume));
    EXPECT_TRUE(Validator::isOnMissingVolume(QStringLiteral("/mnt/no-such-mount/x")));
    EXPECT_FALSE(Validator::isOnMissingVolume(tree.path("gone")));

    const WorkspaceSnapshot stored = workspace(pane(onVolume));
    const WorkspacePathValidator::Result shown = Validator::validateWorkspaceSnapshot(stored);
    EXPECT_TRUE(shown.changed);
    ASSERT_EQ(shown.replacements.size(), 1);
    EXPECT_NE(shown.snapshot.leftPane.directoryPath, onVolume);
    EXPECT_TRUE(QDir(shown.snapshot.leftPane.directoryPath).exists());

    const WorkspacePathValidator::Result kept = Validator::validateWorkspaceSnapshot(stored, true);
    EXPECT_EQ(kept.snapshot.leftPane.directoryPath, onVolume);
}

TEST_F(WorkspacePathValidatorTest, OnlyTheShownPaneOfEachPositionIsReportedAndAsTwoPaneWorkspaceDropsItsBottomTabs)
{
    const QString kept = tree.folder("kept");
    WorkspaceSnapshot snapshot = workspace(pane(tree.path("gone-left")), pane(tree.path("gone-right")));
    WorkspacePaneTabSnapshot hidden;
    hidden.id = QStringLiteral("hidden");
    hidden.title = QStringLiteral("hidden");
    hidden.pane = pane(tree.path("gone-hidden"));
    WorkspacePaneTabSnapshot shownTab;
    shownTab.id = QStringLiteral("shown");
    shownTab.title = QStringLiteral("shown");
    shownTab.pane = snapshot.leftPane;
    snapshot.leftPaneTabs = WorkspaceSnapshot::PaneTabs{shownTab, hidden};
    snapshot.activeLeftPaneTabID = QStringLiteral("shown");
    snapshot.bottomPane = pane(tree.path("gone-bottom"));
    snapshot.bottomPaneTabs = WorkspaceSnapshot::PaneTabs{hidden};

    const WorkspacePathValidator::Result result = Validator::validateWorkspaceSnapshot(snapshot);
    ASSERT_EQ(result.replacements.size(), 2);
    EXPECT_EQ(result.replacements[0].pane, InitialPaneTarget::left);
    EXPECT_EQ(result.replacements[1].pane, InitialPaneTarget::right);
    EXPECT_FALSE(result.snapshot.bottomPaneTabs.has_value());
    EXPECT_EQ(result.snapshot.leftPaneTabs->at(1).pane.directoryPath, tree.root());
    EXPECT_EQ(result.snapshot.leftPane.directoryPath, tree.root());

    // Nothing to repair: nothing changed.
    WorkspaceSnapshot sound = workspace(pane(kept), pane(kept));
    sound = Validator::validateWorkspaceSnapshot(sound).snapshot;
    const WorkspacePathValidator::Result again = Validator::validateWorkspaceSnapshot(sound);
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(again.replacements.isEmpty());
}

TEST_F(WorkspacePathValidatorTest, PathHelpers)
{
    EXPECT_TRUE(Validator::isPathSameOrInside(QStringLiteral("/a/b/c"), QStringLiteral("/a/b")));
    EXPECT_TRUE(Validator::isPathSameOrInside(QStringLiteral("/a/b/"), QStringLiteral("/a/b")));
    EXPECT_FALSE(Validator::isPathSameOrInside(QStringLiteral("/a/bc"), QStringLiteral("/a/b")));
    EXPECT_TRUE(Validator::isPathSameOrInside(QStringLiteral("/anything"), QStringLiteral("/")));
    EXPECT_EQ(Validator::uniqueStandardizedPaths({"/a/./b", "/a/b/", "/c"}), (QStringList{"/a/b", "/c"}));
    EXPECT_EQ(Validator::nearestExistingDirectoryPath(tree.path("x/y/z")), tree.root());
    EXPECT_EQ(Validator::standardizedPath(QStringLiteral("rel")), QDir::currentPath() + QStringLiteral("/rel"));
}

TEST_F(WorkspacePathValidatorTest, TheReportListsFoldersThenSelectionsAndKeepsNamesAsTheyAre)
{
    const QList<WorkspacePathReplacement> replacements{
        {InitialPaneTarget::left, QStringLiteral("/old/left/"), QStringLiteral("/old")},
        {InitialPaneTarget::bottom, QStringLiteral("/old/bottom"), QStringLiteral("/")}};
    const QList<WorkspaceSelectionAdjustment> adjustments{
        {InitialPaneTarget::right, 1, 0, QStringLiteral("/gone/column")}};
    const QString report = WorkspacePathReport::makePathReplacementReport(replacements, adjustments);
    const QString expected =
        L10n::text(QStringLiteral("workspace.pathReplaced.section.directory")) + "\n・"
        + L10n::text(QStringLiteral("pane.left")) + ": /old/left -> /old\n・" + L10n::text(QStringLiteral("pane.bottom"))
        + ": /old/bottom -> /\n\n" + L10n::text(QStringLiteral("workspace.pathReplaced.section.selection")) + "\n"
        + L10n::format(L10n::countKey(QStringLiteral("workspace.pathReplaced.selectionRemovedFormat"), 1),
                       {L10n::text(QStringLiteral("pane.right")), "1"})
        + "\n"
        + L10n::format(QStringLiteral("workspace.pathReplaced.activeDirectoryClearedFormat"),
                       {L10n::text(QStringLiteral("pane.right")), "/gone/column"});
    EXPECT_EQ(report, expected);

    EXPECT_TRUE(WorkspacePathReport::makePathReplacementReport({}, {{InitialPaneTarget::left, 0, 0, std::nullopt}})
                    .isEmpty());
    const QString message = WorkspacePathReport::workspaceMessage(QStringLiteral("Plan %2 100%"), report);
    EXPECT_TRUE(message.contains(QStringLiteral("Plan %2 100%")));
    EXPECT_TRUE(message.contains(report));
}

TEST_F(WorkspacePathValidatorTest, ASetGetsOneSectionPerWorkspaceWithSomethingToSay)
{
    const QString kept = tree.folder("kept");
    WorkspaceSetSnapshot set;
    set.id = QStringLiteral("S");
    set.name = QStringLiteral("Set");
    WorkspaceSnapshot first = workspace(pane(tree.path("gone1")), pane(kept));
    first.name = QStringLiteral("First");
    WorkspaceSnapshot quiet = workspace(pane(kept), pane(kept));
    quiet.name = QStringLiteral("Quiet");
    WorkspaceSnapshot second = workspace(pane(kept), pane(tree.path("gone2")));
    second.name = QStringLiteral("Second");
    set.tabs = {first, quiet, second};
    const WorkspacePathValidator::SetResult result = Validator::validateWorkspaceSet(set);
    EXPECT_TRUE(result.changed);
    ASSERT_EQ(result.sections.size(), 2);
    EXPECT_TRUE(result.sections[0].startsWith(QStringLiteral("【First】\n")));
    EXPECT_TRUE(result.sections[1].startsWith(QStringLiteral("【Second】\n")));
}

} // namespace
