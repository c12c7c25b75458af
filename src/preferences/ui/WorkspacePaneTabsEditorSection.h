#pragma once

#include "model/InitialPaneMode.h"
#include "model/InitialPaneTarget.h"
#include "model/WorkspaceSnapshot.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;
class WorkspacePaneTabRow;

// The pane tabs of one pane of the workspace draft: a row per tab (mode, folder, "−"), then a
// "+" row. Rows are reordered by dragging one over the others: every row entered moves the
// dragged tab there at once. The section changes nothing itself; every action goes to the
// callbacks its owner hands it on each change. Rows are kept and refilled in place, so a row
// being dragged survives the redraws its own moves cause.
class WorkspacePaneTabsEditorSection : public QWidget
{
    Q_OBJECT
public:
    struct Configuration
    {
        InitialPaneTarget pane = InitialPaneTarget::left;
        WorkspaceSnapshot::PaneTabs tabs;
        int labelWidth = 92;
        bool showAddButton = true;
        bool canSelectDropZone = true;
        bool isEnabled = true;
        std::function<void(const QString &tabID, InitialPaneMode)> onModeChange;
        std::function<void(const QString &tabID)> onBrowse;
        std::function<void()> onAdd;
        std::function<void(const QString &tabID)> onRemove;
        std::function<void(int source, int destination)> onMove;
    };

    explicit WorkspacePaneTabsEditorSection(QWidget *parent = nullptr);

    void apply(Configuration configuration);

    // The rows in use, in list order.
    QList<WorkspacePaneTabRow *> rows() const;
    QPushButton *addButton() const { return m_add; }
    const std::optional<QString> &draggingTabID() const { return m_draggingTabID; }
    // Runs a drag of the tab's row; returns when the drag has ended, wherever it ended.
    void dragTab(const QString &tabID);
    // What dragTab() runs between marking the tab dragged and clearing the mark; a QDrag by
    // default. Tests drive the drop events themselves here.
    std::function<void(QWidget *source, const QString &tabID)> runDrag;

private:
    QString rowLabel(int index) const;

    Configuration m_configuration;
    QList<WorkspacePaneTabRow *> m_rows;
    QWidget *m_addRow;
    QWidget *m_addSpacer;
    QPushButton *m_add;
    std::optional<QString> m_draggingTabID;
};
