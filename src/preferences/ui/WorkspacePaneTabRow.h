#pragma once

#include "preferences/WorkspacePaneTabRowDropDelegate.h"
#include "preferences/ui/PaneConfigRow.h"

#include <QPoint>
#include <QWidget>
#include <functional>

class QPushButton;

// One pane tab in the workspace editor: its mode and folder (a PaneConfigRow without reset)
// and a "−" button. The row can be dragged by its label or any free space (the drag carries the
// tab id as plain text) and takes drops under its drop delegate's rules.
class WorkspacePaneTabRow : public QWidget
{
    Q_OBJECT
public:
    struct Configuration
    {
        PaneConfigRow::Configuration pane;
        bool canRemove = true;
        std::function<void()> onRemove;
        std::function<void()> onDragStarted; // runs the drag; returns when it has ended
        WorkspacePaneTabRowDropDelegate drop;
    };

    explicit WorkspacePaneTabRow(QWidget *parent = nullptr);

    void apply(Configuration configuration);

    PaneConfigRow *paneRow() const { return m_pane; }
    QPushButton *removeButton() const { return m_remove; }
    const QString &tabID() const { return m_configuration.drop.targetTabID; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Configuration m_configuration;
    PaneConfigRow *m_pane;
    QPushButton *m_remove;
    QPoint m_pressPosition;
    bool m_isPressed = false;
};
