#pragma once

#include <gtest/gtest.h>

class MainSplitViewController;

// The window's one acting pane: the active pane, the pane the menus act on, the pane marked and
// drawn with the keys and the pane whose view holds the keyboard focus (when a view holds it) are
// the same pane; and each pane holds the selection its view draws. Use as
// EXPECT_TRUE(oneActingPane(split)) after each step of a case.
testing::AssertionResult oneActingPane(const MainSplitViewController &split);
