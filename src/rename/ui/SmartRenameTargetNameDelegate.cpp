#include "rename/ui/SmartRenameTargetNameDelegate.h"

#include "rename/SmartRenamePreviewModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

void SmartRenameTargetNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString html = index.data(SmartRenamePreviewModel::attributedTargetNameRole).toString();
    item.text.clear();
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const bool selected = item.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    QColor mark = item.palette.color(QPalette::Highlight);
    mark.setAlphaF(selected ? 0.0f : 0.28f);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(item.font);
    document.setDefaultStyleSheet(QStringLiteral(".changed { font-weight: 600; background-color: %1; }")
                                      .arg(mark.name(QColor::HexArgb)));
    document.setHtml(html);
    document.setTextWidth(-1);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    painter->save();
    painter->setClipRect(textRect);
    const qreal top = textRect.top() + (textRect.height() - document.size().height()) / 2;
    painter->translate(textRect.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = item.palette;
    context.palette.setColor(QPalette::Text, item.palette.color(textRole));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}
