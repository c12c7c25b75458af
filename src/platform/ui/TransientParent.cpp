#include "platform/ui/TransientParent.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

void TransientParent::set(QWindow &window, QWindow *parent)
{
    if (window.transientParent() == parent)
        return;
    window.setTransientParent(parent);
    if (!window.isVisible() || !parent)
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_window_t owner = static_cast<xcb_window_t>(parent->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(connection);
    window.raise();
}
