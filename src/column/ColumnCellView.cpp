#include "column/ColumnCellView.h"

#include "browser/FileItemThumbnails.h"
#include "browser/InlineRenameRange.h"
#include "column/ColumnCellViewDelegate.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "platform/SymbolIcon.h"
#include "tags/TagColor.h"
#include "tags/ui/TagDotView.h"
#include "views/RowCellPainting.h"
#include "views/TagDotLayout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr qreal kDimmed = 0.4;

} // namespace

ColumnCellView::ColumnCellView(FileItemCellServices &services, QObject *parent)
    : FileRowDelegate(parent), m_services(services)
{
}

QRectF ColumnCellView::iconRect(const QRectF &row)
{
    return QRectF(row.left() + 6, row.center().y() - kIconSide / 2, kIconSide, kIconSide);
}

QRectF ColumnCellView::ringRect(const QRectF &row)
{
    QRectF ring(0, 0, kRingSide, kRingSide);
    ring.moveCenter(iconRect(row).center());
    return ring;
}

QRectF ColumnCellView::arrowRect(const QRectF &row)
{
    return QRectF(row.right() - 2 - kArrowSide, row.center().y() - kArrowSide / 2, kArrowSide, kArrowSide);
}

QRectF ColumnCellView::dotsRect(const QRectF &row, qreal containerWidth)
{
    return QRectF(arrowRect(row).left() - 4 - containerWidth, row.center().y() - 5, containerWidth, 10);
}

QRectF ColumnCellView::nameRect(const QRectF &row, qreal containerWidth)
{
    const qreal left = iconRect(row).right() + 6;
    const qreal right = dotsRect(row, containerWidth).left() - 4;
    return QRectF(left, row.top(), std::max<qreal>(0, right - left), row.height());
}

QRectF ColumnCellView::markFrame(qsizetype dotCount, qreal dotsWidth)
{
    return QRectF(dotCount > 0 ? dotsWidth + 3 : 0, -1.5, TagDotLayout::kMarkSide, TagDotLayout::kMarkSide);
}

std::pair<qreal, qreal> ColumnCellView::opacities(bool cut, bool hidden, bool inProgress, bool ringShown)
{
    if (ringShown)
        return {1.0, kDimmed};
    return {(cut || hidden || inProgress) ? kDimmed : 1.0, 1.0};
}

QSize ColumnCellView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : ColumnTableView::kDefaultWidth, ColumnTableView::kRowHeight);
}

void ColumnCellView::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ColumnItemModel *>(index.model());
    const FileItemPtr item = model ? model->itemAt(index) : nullptr;
    if (!item)
        return;
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRectF row = option.rect;
    const std::optional<double> fraction = m_services.transferFraction(*item);
    const auto [rowOpacity, contentOpacity] =
        opacities(m_services.isCut(*item), item->isHidden(), item->isInProgress(), fraction.has_value());
    const auto answer = m_services.tagAnswer(item, index);
    const TagColorList colors = answer ? answer->colors : TagColorList();
    const bool hasMore = answer && answer->hasAdditionalTagNames;
    const TagDotLayout dots = TagDotLayout::make(colors, hasMore);
    const bool emphasized = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal base = painter->opacity() * rowOpacity;
    painter->setOpacity(base * contentOpacity);

    // Icon or thumbnail.
    const QRectF icon = iconRect(row);
    const bool thumbnailed = FileItemThumbnails::canGenerateThumbnail(*item);
    std::optional<QImage> thumbnail;
    if (thumbnailed)
        thumbnail = m_services.thumbnail(item, index, colors, kThumbnailPoints);
    if (thumbnail && !thumbnail->isNull())
        RowCellPainting::paintThumbnail(painter, icon, *thumbnail, FileItemThumbnails::isImageOrMovie(*item));
    else
        (thumbnailed ? item->icon() : item->decorations().cachedTintedIcon(*item)).paint(painter, icon.toAlignedRect());

    // Name.
    QFont font = option.font;
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(emphasized ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    const QRectF name = nameRect(row, dots.width);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(item->name(), Qt::ElideMiddle, int(name.width())));

    // Tag dots, the leftmost on top, and the further-tags mark.
    const QRectF container = dotsRect(row, dots.width);
    auto toView = [&container](const QRectF &frame) {
        return QRectF(container.left() + frame.x(), container.bottom() - frame.y() - frame.height(), frame.width(),
                      frame.height());
    };
    QList<TagDotLayout::Dot> ordered = dots.dots;
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.zPosition < b.zPosition; });
    painter->setRenderHint(QPainter::Antialiasing);
    for (const TagDotLayout::Dot &dot : std::as_const(ordered))
        TagDotView::paint(*painter, toView(dot.frame), TagColors::displayColor(dot.color));
    if (dots.showsMark) {
        const QColor tint = emphasized ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::PlaceholderText);
        const QRectF mark = toView(markFrame(dots.dots.size(), dots.dots.isEmpty() ? 0 : dots.dots.constLast().frame.right()));
        painter->drawPixmap(mark.topLeft(), SymbolIcon::tinted(QStringLiteral("tag.fill"), int(mark.width()), tint, dpr));
    }

    // Chevron of a row that leads to a folder.
    painter->setOpacity(base);
    if (item->isNavigableFolder()) {
        QColor tint = emphasized ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::PlaceholderText);
        if (!emphasized)
            tint.setAlphaF(0.75);
        painter->drawPixmap(arrowRect(row).topLeft(),
                            SymbolIcon::tinted(QStringLiteral("chevron.right"), int(kArrowSide), tint, dpr));
    }
    if (fraction)
        RowCellPainting::paintProgressRing(painter, ringRect(row), *fraction, palette);
    painter->restore();
}

// Name editing

void ColumnCellView::setEditDelegate(ColumnCellViewDelegate *delegate, QObject *guard)
{
    m_editDelegate = delegate;
    m_editDelegateGuard = guard;
}

namespace {

QFont nameFont(QFont font)
{
    font.setPixelSize(13);
    return font;
}

} // namespace

QWidget *ColumnCellView::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ColumnItemModel *>(index.model());
    const FileItemPtr item = model ? model->itemAt(index) : nullptr;
    if (!item)
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setFont(nameFont(editor->font()));
    editor->setFrame(true);
    m_editor = editor;
    m_editingItem = item;
    m_originalName = item->name();
    m_editEnded = false;
    if (ColumnCellViewDelegate *column = editDelegate())
        column->columnCellViewDidBeginEditing(item);
    return editor;
}

void ColumnCellView::setEditorData(QWidget *editor, const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // A reload while editing must not put the typed text back to the name.
    if (!line || line != m_editor || line->isModified() || !m_editingItem)
        return;
    line->setText(m_originalName);
}

void ColumnCellView::selectInitialRange() const
{
    if (!m_editor || !m_editingItem)
        return;
    const InlineRenameRange range = InlineRenameRange::forName(m_originalName, m_editingItem->isDirectory());
    if (range.length > 0)
        m_editor->setSelection(range.start, range.length);
    else
        m_editor->setCursorPosition(range.start);
}

void ColumnCellView::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || line != m_editor || !m_editingItem || m_editEnded)
        return;
    // Only one commit per editing: the focus loss after Return must not ask again.
    m_editEnded = true;
    const QString newName = line->text().trimmed();
    if (newName.isEmpty() || newName == m_originalName)
        return;
    if (ColumnCellViewDelegate *column = editDelegate())
        column->columnCellViewDidCommitRename(m_editingItem, newName);
}

void ColumnCellView::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QRectF name = nameRect(option.rect, 0);
    editor->setGeometry(QRect(qRound(name.left()) - 3, option.rect.top(), qRound(name.width()) + 6, option.rect.height()));
}

void ColumnCellView::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    FileItemPtr ended;
    if (editor == m_editor) {
        ended = m_editingItem;
        m_editor = nullptr;
        m_editingItem.reset();
        m_originalName.clear();
        m_editEnded = true;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    if (ended) {
        if (ColumnCellViewDelegate *column = editDelegate())
            column->columnCellViewDidEndEditing(ended);
    }
}

void ColumnCellView::nameEditingCancelled()
{
    m_editEnded = true;
}
