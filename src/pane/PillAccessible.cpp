#include "pane/PillAccessible.h"

PillAccessible::PillAccessible(QWidget *pill, std::function<QString()> title, std::function<bool()> isSelected)
    : QAccessibleWidget(pill, QAccessible::PageTab)
    , m_title(std::move(title))
    , m_isSelected(std::move(isSelected))
{
}

QString PillAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name)
        return m_title();
    return QAccessibleWidget::text(type);
}

QAccessible::State PillAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = m_isSelected();
    return state;
}
