#include "pane/PaneTabPillView.h"
#include "tabs/TabPillView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <gtest/gtest.h>

namespace {

// Screen readers find both kinds of tab pill as page tabs named by their titles, selected with
// their tab; the pills paint their titles, so nothing else names them.
TEST(PillAccessibleTest, PillsArePageTabsNamedByTheirTitlesAndSelectedWithTheirTab)
{
    PaneTabPillView paneTab;
    paneTab.setTitle("Documents");
    TabPillView workspaceTab;
    workspaceTab.title = "Workspace 2";

    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(&paneTab);
    QAccessibleInterface *workspace = QAccessible::queryAccessibleInterface(&workspaceTab);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(pane->role(), QAccessible::PageTab);
    EXPECT_EQ(workspace->role(), QAccessible::PageTab);
    EXPECT_EQ(pane->text(QAccessible::Name), "Documents");
    EXPECT_EQ(workspace->text(QAccessible::Name), "Workspace 2");
    EXPECT_FALSE(pane->state().selected);
    EXPECT_FALSE(workspace->state().selected);

    // Later changes show at once: the interface reads the pill.
    paneTab.setTitle("Downloads");
    paneTab.setSelected(true);
    workspaceTab.isSelected = true;
    EXPECT_EQ(pane->text(QAccessible::Name), "Downloads");
    EXPECT_TRUE(pane->state().selected);
    EXPECT_TRUE(workspace->state().selected);
}

} // namespace
