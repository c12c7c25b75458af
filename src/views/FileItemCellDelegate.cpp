#include "views/FileItemCellDelegate.h"

#include "browser/FileItemThumbnails.h"
#include "browser/InlineRenameRange.h"
#include "platform/SymbolIcon.h"
#include "tags/TagColor.h"
#include "tags/ui/TagDotView.h"
#include "views/FileItemCellViewDelegate.h"
#include "views/ListColumns.h"
#include "views/ListItemModel.h"
#include "views/RowCellPainting.h"
#include "views/TagDotLayout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr qreal kDimmed = 0.4;
const QColor kSystemOrange(255, 149, 0);
const QColor kSystemBlue(0, 122, 255);

QFont nameFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    return font;
}

} // namespace

FileItemCellDelegate::FileItemCellDelegate(FileItemCellServices &services, QObject *parent)
    : FileRowDelegate(parent), m_services(services)
{
}

void FileItemCellDelegate::setEditDelegate(FileItemCellViewDelegate *delegate, QObject *guard)
{
    m_editDelegate = delegate;
    m_editDelegateGuard = guard;
}

FileItemPtr FileItemCellDelegate::itemOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const ListItemModel *>(index.model());
    return model ? model->itemAt(index) : nullptr;
}

QRectF FileItemCellDelegate::iconRect(const QRectF &cell)
{
    return QRectF(cell.left() + 4, cell.center().y() - kIconSide / 2.0, kIconSide, kIconSide);
}

QRectF FileItemCellDelegate::badgeRect(const QRectF &cell)
{
    const QRectF icon = iconRect(cell);
    return QRectF(icon.right() + 3 - 12, icon.bottom() + 3 - 12, 12, 12);
}

QRectF FileItemCellDelegate::ringRect(const QRectF &cell)
{
    QRectF ring(0, 0, 16, 16);
    ring.moveCenter(iconRect(cell).center());
    return ring;
}

QRectF FileItemCellDelegate::dotsRect(const QRectF &cell, qreal dotsWidth)
{
    return QRectF(cell.right() - 4 - dotsWidth, cell.center().y() - 5, dotsWidth, 10);
}

QRectF FileItemCellDelegate::nameRect(const QRectF &cell, qreal dotsWidth)
{
    const qreal left = iconRect(cell).right() + 6;
    const qreal right = dotsRect(cell, dotsWidth).left() - 4;
    return QRectF(left, cell.top(), qMax<qreal>(0, right - left), cell.height());
}

std::pair<qreal, qreal> FileItemCellDelegate::opacities(bool cut, bool hidden, bool inProgress, bool ringShown)
{
    if (ringShown)
        return {1.0, kDimmed};
    return {(cut || hidden || inProgress) ? kDimmed : 1.0, 1.0};
}

qreal FileItemCellDelegate::dotsWidthFor(const FileItemPtr &item, const QModelIndex &index) const
{
    const auto answer = m_services.tagAnswer(item, index);
    if (!answer)
        return 0;
    return TagDotLayout::make(answer->colors, answer->hasAdditionalTagNames).width;
}

void FileItemCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == ListColumn::name && itemOf(index)) {
        paintNameCell(painter, option, index);
        return;
    }
    // The selection fills the whole cell; the text keeps 4 points off both edges.
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
    QStyleOptionViewItem textOption(option);
    textOption.font.setPixelSize(12);
    textOption.textElideMode = Qt::ElideRight;
    textOption.rect = option.rect.adjusted(4, 0, -4, 0);
    QStyledItemDelegate::paint(painter, textOption, index);
}

void FileItemCellDelegate::paintNameCell(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const FileItemPtr item = itemOf(index);
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Row background and selection, without the default text and icon.
    opt.text.clear();
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRectF cell = option.rect;
    const std::optional<double> fraction = m_services.transferFraction(*item);
    const auto [cellOpacity, contentOpacity] =
        opacities(m_services.isCut(*item), item->isHidden(), item->isInProgress(), fraction.has_value());
    const auto answer = m_services.tagAnswer(item, index);
    const TagColorList colors = answer ? answer->colors : TagColorList();
    const TagDotLayout dots = TagDotLayout::make(colors, answer && answer->hasAdditionalTagNames);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal base = painter->opacity() * cellOpacity;

    // Icon or thumbnail.
    painter->setOpacity(base * contentOpacity);
    const QRectF icon = iconRect(cell);
    std::optional<QImage> thumbnail;
    if (FileItemThumbnails::canGenerateThumbnail(*item))
        thumbnail = m_services.thumbnail(item, index, colors, kThumbnailPoints);
    if (thumbnail && !thumbnail->isNull()) {
        RowCellPainting::paintThumbnail(painter, icon, *thumbnail, FileItemThumbnails::isImageOrMovie(*item));
    } else {
        const QIcon shown = FileItemThumbnails::canGenerateThumbnail(*item) ? item->icon()
                                                                            : item->decorations().cachedTintedIcon(*item);
        shown.paint(painter, icon.toAlignedRect());
    }

    // Name.
    const bool editing = m_editor && m_editingItem && m_editingItem->path() == item->path();
    if (!editing) {
        painter->setFont(nameFont(option.font));
        painter->setPen(palette.color(option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive,
                                      selected ? QPalette::HighlightedText : QPalette::Text));
        const QRectF name = nameRect(cell, dots.width);
        const QString elided = painter->fontMetrics().elidedText(item->name(), Qt::ElideRight, int(name.width()));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    }

    // Tag dots (the leftmost on top) and the further-tags mark.
    const QRectF container = dotsRect(cell, dots.width);
    auto toView = [&container](const QRectF &frame) {
        // The layout counts y upwards from the container's lower edge.
        return QRectF(container.left() + frame.x(), container.bottom() - frame.y() - frame.height(), frame.width(),
                      frame.height());
    };
    QList<TagDotLayout::Dot> ordered = dots.dots;
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.zPosition < b.zPosition; });
    for (const TagDotLayout::Dot &dot : ordered)
        TagDotView::paint(*painter, toView(dot.frame), TagColors::displayColor(dot.color));
    if (dots.showsMark) {
        const QColor tint = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::PlaceholderText);
        const QRectF mark = toView(dots.markFrame);
        painter->drawPixmap(mark.topLeft(), SymbolIcon::tinted(QStringLiteral("tag.fill"), int(mark.width()), tint, dpr));
    }

    // Badge, then the ring above it, at full content opacity.
    painter->setOpacity(base);
    switch (m_services.dropZoneBadge(*item)) {
    case FileItemCellServices::DropZoneBadge::none:
        break;
    case FileItemCellServices::DropZoneBadge::returnable:
        painter->drawPixmap(badgeRect(cell).topLeft(),
                            SymbolIcon::tinted(QStringLiteral("arrow.uturn.backward.circle.fill"), 12, kSystemBlue, dpr));
        break;
    case FileItemCellServices::DropZoneBadge::orphaned:
        painter->drawPixmap(badgeRect(cell).topLeft(),
                            SymbolIcon::tinted(QStringLiteral("exclamationmark.circle.fill"), 12, kSystemOrange, dpr));
        break;
    }
    if (fraction)
        RowCellPainting::paintProgressRing(painter, ringRect(cell), *fraction, palette);
    painter->restore();
}

QSize FileItemCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    return size;
}

QWidget *FileItemCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const FileItemPtr item = itemOf(index);
    if (!item || index.column() != ListColumn::name)
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setFont(nameFont(editor->font()));
    editor->setFrame(true);
    m_editor = editor;
    m_editingItem = item;
    m_originalName = item->name();
    return editor;
}

void FileItemCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const FileItemPtr item = itemOf(index);
    if (!line || !item || line->isModified())
        return;
    line->setText(item->name());
}

void FileItemCellDelegate::selectInitialRange() const
{
    if (!m_editor || !m_editingItem)
        return;
    const InlineRenameRange range = InlineRenameRange::forName(m_editingItem->name(), m_editingItem->isDirectory());
    if (range.length > 0)
        m_editor->setSelection(range.start, range.length);
    else
        m_editor->setCursorPosition(range.start);
}

void FileItemCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || line != m_editor || !m_editingItem)
        return;
    const FileItemPtr item = m_editingItem;
    const QString newName = line->text().trimmed();
    // Only one commit per editing: focus loss after Return must not ask again.
    m_editingItem.reset();
    if (newName.isEmpty() || newName == m_originalName)
        return;
    if (m_editDelegate && m_editDelegateGuard)
        m_editDelegate->didCommitRename(item, newName);
}

void FileItemCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const FileItemPtr item = itemOf(index);
    const qreal dots = item ? dotsWidthFor(item, index) : 0;
    const QRectF name = nameRect(option.rect, dots);
    editor->setGeometry(QRect(qRound(name.left()) - 3, option.rect.top(), qRound(name.width()) + 6, option.rect.height()));
}

void FileItemCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editingItem.reset();
        m_originalName.clear();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void FileItemCellDelegate::nameEditingCancelled()
{
    m_editingItem.reset();
}
