#include "views/IconGridItemAccessible.h"

#include "views/IconGridView.h"

#include <QAccessible>
#include <QItemSelectionModel>

IconGridItemAccessible::IconGridItemAccessible(IconGridView *view, const QModelIndex &index)
    : m_view(view)
    , m_index(index)
{
}

bool IconGridItemAccessible::isValid() const
{
    return m_view && m_index.isValid() && m_index.model() == m_view->model();
}

QWindow *IconGridItemAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *IconGridItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface *IconGridItemAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *IconGridItemAccessible::child(int) const
{
    return nullptr;
}

int IconGridItemAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QString IconGridItemAccessible::text(QAccessible::Text type) const
{
    if (!isValid())
        return {};
    switch (type) {
    case QAccessible::Name:
        return m_index.data(Qt::DisplayRole).toString();
    case QAccessible::Description:
        return m_index.data(Qt::ToolTipRole).toString();
    default:
        return {};
    }
}

void IconGridItemAccessible::setText(QAccessible::Text, const QString &)
{
    // Names change by the grid's own rename editor, which runs the file operation.
}

QRect IconGridItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect cell = m_view->visualRect(m_index);
    if (cell.isEmpty())
        return {};
    return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State IconGridItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.multiSelectable = true;
    state.focusable = true;
    const QItemSelectionModel *selection = m_view->selectionModel();
    state.selected = selection && selection->isSelected(m_index);
    state.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index);
    const QRect cell = m_view->visualRect(m_index);
    if (cell.isEmpty() || !m_view->viewport()->rect().intersects(cell)) {
        state.offscreen = true;
        state.invisible = cell.isEmpty();
    }
    return state;
}
