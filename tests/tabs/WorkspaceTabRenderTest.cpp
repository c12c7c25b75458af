#include "WorkspaceTabsFixture.h"

#include "app/AppDelegate.h"
#include "model/Settings.h"
#include "model/ui/ApplicationAppearance.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"

#include "support/ui/Snapshot.h"
#include "tabs/TabBarDropView.h"

#include <QApplication>

namespace {

// Pictures of windows with 1, 3 and 12 workspace tabs in both palettes, for a person to look at
// ($VELLUMARCH_SNAPSHOT_DIR); they are never compared.
TEST_F(WorkspaceTabsFixture, WindowsWithOneThreeAndTwelveTabsRenderInBothPalettes)
{
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    Settings::shared().setAlwaysShowWorkspaceTabBar(true);
    for (const bool dark : {false, true}) {
        for (const int count : {1, 3, 12}) {
            MainWindowController *window = delegate.openNewWindow(true);
            window->window()->resize(1200, 700);
            window->window()->setPalette(dark ? ApplicationAppearance::darkPalette()
                                              : ApplicationAppearance::lightPalette());
            ContentTabsViewController *tabs = window->splitViewController()->contentTabsViewController();
            for (int i = 1; i < count; ++i)
                tabs->addTab(url(tree.root()));
            tabs->selectTab(count > 2 ? 1 : 0);
            drainEvents();
            EXPECT_EQ(tabs->pills().size(), count);
            EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
            snapshotWidget(window->window(),
                           QStringLiteral("workspace-tabs-%1-%2").arg(count).arg(dark ? "dark" : "light"));
            window->window()->closeWithoutCheck();
            drainEvents();
        }
    }
}

} // namespace
