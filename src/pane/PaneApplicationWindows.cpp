#include "pane/PaneApplicationWindows.h"

namespace {

PaneApplicationWindows *currentPaneApplicationWindows = nullptr;

} // namespace

PaneApplicationWindows *PaneApplicationWindows::current()
{
    return currentPaneApplicationWindows;
}

void PaneApplicationWindows::setCurrent(PaneApplicationWindows *windows)
{
    currentPaneApplicationWindows = windows;
}
