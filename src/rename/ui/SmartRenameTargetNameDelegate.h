#pragma once

#include <QStyledItemDelegate>

// Draws smart rename's new names from their rich text (SmartRenamePreviewModel's
// attributedTargetNameRole), so the part that changes stands out; the mark follows the palette's
// highlight colour, light or dark.
class SmartRenameTargetNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
