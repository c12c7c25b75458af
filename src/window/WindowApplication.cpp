#include "window/WindowApplication.h"

namespace {

WindowApplication *currentWindowApplication = nullptr;

} // namespace

WindowApplication *WindowApplication::current()
{
    return currentWindowApplication;
}

void WindowApplication::setCurrent(WindowApplication *application)
{
    currentWindowApplication = application;
}
