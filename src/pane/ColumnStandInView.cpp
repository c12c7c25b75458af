#include "pane/ColumnStandInView.h"

#include "platform/L10n.h"

#include <QLabel>

ColumnStandInView::ColumnStandInView() : m_label(new QLabel(L10n::text(QStringLiteral("pane.columnViewUnavailable"))))
{
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setForegroundRole(QPalette::PlaceholderText);
}

QWidget *ColumnStandInView::widget() const
{
    return m_label;
}
