#include "progress/ui/ProgressItemAccessible.h"

#include "progress/ui/ProgressListAccessible.h"
#include "progress/ui/ProgressRowDelegate.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QListView>

ProgressItemAccessible::ProgressItemAccessible(QListView *view, const QModelIndex &index, int button)
    : m_view(view)
    , m_index(index)
    , m_button(button)
{
}

bool ProgressItemAccessible::isValid() const
{
    if (!m_view || !m_index.isValid() || m_index.model() != m_view->model() || !delegate())
        return false;
    return m_button < 0 || m_button < buttons().size();
}

ProgressRowDelegate *ProgressItemAccessible::delegate() const
{
    return m_view ? qobject_cast<ProgressRowDelegate *>(m_view->itemDelegate()) : nullptr;
}

ProgressListAccessible *ProgressItemAccessible::list() const
{
    return m_view ? static_cast<ProgressListAccessible *>(QAccessible::queryAccessibleInterface(m_view.data()))
                  : nullptr;
}

QRect ProgressItemAccessible::rowRect() const
{
    return m_view->visualRect(m_index);
}

QList<std::pair<QString, QRect>> ProgressItemAccessible::buttons() const
{
    ProgressRowDelegate *rows = delegate();
    return rows ? rows->buttons(rowRect(), m_index.row()) : QList<std::pair<QString, QRect>>();
}

QWindow *ProgressItemAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *ProgressItemAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *button = child(i);
        if (button && button->rect().contains(x, y))
            return button;
    }
    return nullptr;
}

QAccessibleInterface *ProgressItemAccessible::parent() const
{
    ProgressListAccessible *owner = list();
    if (!owner || m_button < 0)
        return owner;
    return owner->item(m_index.row(), -1);
}

QAccessibleInterface *ProgressItemAccessible::child(int index) const
{
    ProgressListAccessible *owner = list();
    if (m_button >= 0 || !owner || !isValid() || index < 0 || index >= childCount())
        return nullptr;
    return owner->item(m_index.row(), index);
}

int ProgressItemAccessible::childCount() const
{
    return m_button < 0 && isValid() ? int(buttons().size()) : 0;
}

int ProgressItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QString ProgressItemAccessible::text(QAccessible::Text type) const
{
    if (!isValid() || type != QAccessible::Name)
        return {};
    if (m_button >= 0)
        return buttons().at(m_button).first;
    return delegate()->shownText(m_index);
}

QRect ProgressItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = m_button >= 0 ? buttons().at(m_button).second : rowRect();
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ProgressItemAccessible::role() const
{
    return m_button >= 0 ? QAccessible::PushButton : QAccessible::ListItem;
}

QAccessible::State ProgressItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (m_button < 0) {
        state.selectable = true;
        state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
    }
    if (!m_view->viewport()->rect().intersects(m_button >= 0 ? buttons().at(m_button).second : rowRect()))
        state.offscreen = true;
    return state;
}

void *ProgressItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && m_button >= 0)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList ProgressItemAccessible::actionNames() const
{
    return m_button >= 0 ? QStringList{pressAction()} : QStringList();
}

void ProgressItemAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction() || m_button < 0 || !isValid())
        return;
    const QRect place = buttons().at(m_button).second;
    delegate()->pressButton(place.center(), rowRect(), m_index);
}
