#include "preferences/ui/WorkspacePaneTabRow.h"

#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

WorkspacePaneTabRow::WorkspacePaneTabRow(QWidget *parent)
    : QWidget(parent),
      m_pane(new PaneConfigRow(this)),
      m_remove(new QPushButton(QStringLiteral("\u2212"), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_pane, 1);
    m_remove->setFixedWidth(36);
    layout->addWidget(m_remove);
    setAcceptDrops(true);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> remove = m_configuration.onRemove)
            remove();
    });
}

void WorkspacePaneTabRow::apply(Configuration configuration)
{
    m_configuration = std::move(configuration);
    m_pane->apply(m_configuration.pane);
    m_remove->setEnabled(m_configuration.canRemove);
}

void WorkspacePaneTabRow::mousePressEvent(QMouseEvent *event)
{
    m_isPressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void WorkspacePaneTabRow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isPressed || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_isPressed = false;
    if (const std::function<void()> drag = m_configuration.onDragStarted)
        drag();
}

void WorkspacePaneTabRow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag of the same list is taken: another list's or program's finds no dragged id.
    if (!m_configuration.drop.draggingTabID || !m_configuration.drop.validateDrop()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // A copy: the move redraws the rows, and so replaces this configuration.
    const WorkspacePaneTabRowDropDelegate drop = m_configuration.drop;
    drop.dropEntered();
}

void WorkspacePaneTabRow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_configuration.drop.draggingTabID || !m_configuration.drop.validateDrop()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void WorkspacePaneTabRow::dropEvent(QDropEvent *event)
{
    if (!m_configuration.drop.draggingTabID || !m_configuration.drop.validateDrop()) {
        event->ignore();
        return;
    }
    m_configuration.drop.performDrop();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
