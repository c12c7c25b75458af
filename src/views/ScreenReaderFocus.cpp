#include "views/ScreenReaderFocus.h"

#include "views/FocusSelectionLook.h"

#include <QAbstractItemView>
#include <QWidget>

QAccessible::UpdateHandler ScreenReaderFocus::s_next = nullptr;
bool ScreenReaderFocus::s_installed = false;

ScreenReaderFocus::ScreenReaderFocus()
{
    Q_ASSERT(!s_installed);
    s_next = QAccessible::installUpdateHandler(&ScreenReaderFocus::handle);
    s_installed = true;
}

ScreenReaderFocus::~ScreenReaderFocus()
{
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(s_next);
    // A handler installed after this one stays where it is.
    if (current != &ScreenReaderFocus::handle)
        QAccessible::installUpdateHandler(current);
    s_next = nullptr;
    s_installed = false;
}

const QAbstractItemView *ScreenReaderFocus::itemViewOf(QAccessibleEvent *event)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(event->object()))
        return view;
    if (event->object())
        return nullptr;
    // An event made from a row's own interface: the row, its cell or header, below the view.
    QAccessibleInterface *iface = event->accessibleInterface();
    for (int depth = 0; iface && depth < 3; ++depth, iface = iface->parent()) {
        if (const auto *view = qobject_cast<const QAbstractItemView *>(iface->object()))
            return view;
    }
    return nullptr;
}

namespace {
const char *const kKeysInPassing = "vellumarchKeysInPassing";
}

void ScreenReaderFocus::holdsKeysOnlyInPassing(QWidget &widget)
{
    widget.setProperty(kKeysInPassing, true);
}

bool ScreenReaderFocus::announces(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return true;
    if (event->object() && event->object()->property(kKeysInPassing).toBool())
        return false;
    const QAbstractItemView *view = itemViewOf(event);
    return !view || FocusSelectionLook::hasKeys(*view);
}

void ScreenReaderFocus::handle(QAccessibleEvent *event)
{
    if (!announces(event))
        return;
    if (s_next) {
        s_next(event);
        return;
    }
    // Qt hands an event to the installed handler instead of the platform's bridge: with none
    // installed before this one, the event goes on to the bridge as Qt would have sent it. Qt
    // has brought a table's own record up to date for a model change before calling here, and
    // would do so again; the bridge ignores that event anyway.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&ScreenReaderFocus::handle);
}
