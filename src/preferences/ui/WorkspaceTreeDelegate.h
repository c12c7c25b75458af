#pragma once

#include <QStyledItemDelegate>

// A row of the workspace tree: its icon, its name and, against the trailing edge in the
// secondary colour, its detail (the number of workspaces of a set).
class WorkspaceTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
