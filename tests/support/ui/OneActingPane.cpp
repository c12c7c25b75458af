#include "support/ui/OneActingPane.h"

#include "support/ui/SelectionRecord.h"
#include "window/ActingPane.h"
#include "window/MainSplitViewController.h"
#include "window/PaneContainerWindowPane.h"

testing::AssertionResult oneActingPane(const MainSplitViewController &split)
{
    const QString mismatch = ActingPane::mismatch(split);
    if (!mismatch.isEmpty())
        return testing::AssertionFailure() << mismatch.toStdString();
    for (WindowPane *pane : {split.leftPaneContainer(), split.rightPaneContainer(), split.bottomPaneContainer()}) {
        auto *hosted = qobject_cast<PaneContainerWindowPane *>(pane);
        if (!hosted || !hosted->container())
            continue;
        if (testing::AssertionResult held = recordIsDrawn(*hosted->container()); !held)
            return held;
    }
    return testing::AssertionSuccess();
}
