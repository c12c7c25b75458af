#pragma once

#include <QStringList>
#include <gtest/gtest.h>

#include "browser/FileItem.h"

class ColumnViewController;
class PaneContainerViewController;

// What a pane's view draws as the selection the pane acts on, as standardised paths, sorted: the
// selected rows of the list and icon views; in the column view those of the deepest column that
// draws a selection (a folder whose column opened beside it with nothing chosen there yet).
QStringList drawnSelection(PaneContainerViewController &pane);
QStringList drawnSelection(const ColumnViewController &view);

// The pane's record of the selection, which every command and the status bar's count read, is
// what its view draws; in the column view, where the deepest selection is one folder whose column
// is open beside it with nothing chosen there, it may also be nothing, unless the keys are on that
// folder (in its column or one before it): there the pane acts on the folder. Use as EXPECT_TRUE(recordIsDrawn(pane)) after each step of a case, once the step has
// settled.
testing::AssertionResult recordIsDrawn(PaneContainerViewController &pane);
// The same for a column view on its own: record is the selection it last reported to its pane.
testing::AssertionResult recordIsDrawn(const FileItemList &record, const ColumnViewController &view);
