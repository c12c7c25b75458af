#include "support/ui/OneActingPane.h"

#include "window/ActingPane.h"
#include "window/MainSplitViewController.h"

testing::AssertionResult oneActingPane(const MainSplitViewController &split)
{
    const QString mismatch = ActingPane::mismatch(split);
    if (mismatch.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << mismatch.toStdString();
}
