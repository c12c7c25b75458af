#pragma once

#include <QStringList>
#include <gtest/gtest.h>

class PaneContainerViewController;

// What a pane's view draws as the selection the pane acts on, as standardised paths, sorted: the
// selected rows of the list and icon views; in the column view those of the column that holds the
// window's keys, else of the deepest column that draws a selection (a folder whose column opened
// beside it with nothing chosen there yet).
QStringList drawnSelection(PaneContainerViewController &pane);

// The pane's record of the selection, which every command and the status bar's count read, is
// what its view draws. Use as EXPECT_TRUE(recordIsDrawn(pane)) after each step of a case, once
// the step has settled.
testing::AssertionResult recordIsDrawn(PaneContainerViewController &pane);
