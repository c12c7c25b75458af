#pragma once

#include "preferences/SystemSidebarItemsModel.h"

#include <QTableView>

// The built-in items of one sidebar section: a check box per item and reordering by drag. The
// table takes drops only from itself (another table's or another program's drags are refused);
// what a drop or a tick means is the model's actions' business.
class SystemSidebarItemsTable : public QTableView
{
    Q_OBJECT
public:
    explicit SystemSidebarItemsTable(QWidget *parent = nullptr);

    SystemSidebarItemsModel *itemsModel() const { return m_model; }

protected:
    // Where the drag of event started: the drag's source object, none for another program.
    virtual const QObject *dragSource(const QDropEvent *event) const;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    SystemSidebarItemsModel *m_model;
};
