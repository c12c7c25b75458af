#include "platform/ui/WindowActivationPress.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <chrono>

namespace {

// Kept on the window: whether it has been behind another window since it was shown; when it
// last came back to the front (a monotonic time in milliseconds), until its first press after
// that; and when it was last pressed while not active.
const char *const kHasBeenBehind = "vellumarchHasBeenBehind";
const char *const kActivatedAt = "vellumarchActivatedAt";
const char *const kPressedInactiveAt = "vellumarchPressedInactiveAt";

qint64 now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isRecent(const QVariant &time)
{
    return time.isValid() && now() - time.toLongLong() < QApplication::doubleClickInterval();
}

} // namespace

void WindowActivationPress::windowActivationChanged(QWidget &window, bool active)
{
    if (!active) {
        window.setProperty(kHasBeenBehind, true);
        window.setProperty(kActivatedAt, QVariant());
        return;
    }
    // The activation that a press on the inactive window brought about is that press's: the
    // press after it is an ordinary one.
    if (isRecent(window.property(kPressedInactiveAt))) {
        window.setProperty(kPressedInactiveAt, QVariant());
        return;
    }
    if (window.property(kHasBeenBehind).toBool())
        window.setProperty(kActivatedAt, now());
}

bool WindowActivationPress::bringsWindowForward(QWidget &widget)
{
    QWidget *window = widget.window();
    if (!window)
        return false;
    const QVariant activatedAt = window->property(kActivatedAt);
    window->setProperty(kActivatedAt, QVariant());
    if (!window->isActiveWindow()) {
        window->setProperty(kPressedInactiveAt, now());
        return true;
    }
    return isRecent(activatedAt);
}
