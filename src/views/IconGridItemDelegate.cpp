#include "views/IconGridItemDelegate.h"

#include "platform/SymbolIcon.h"
#include "tags/TagColor.h"
#include "tags/ui/TagDotView.h"
#include "views/FocusSelectionLook.h"
#include "views/IconItemModel.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

struct DragLook
{
    qreal borderWidth;
    qreal backgroundAlpha;
};

DragLook dragLookFor(DropTargetState state)
{
    switch (state) {
    case DropTargetState::highlighted:
        return {2, 0.15};
    case DropTargetState::blinkOn:
        return {3, 0.3};
    case DropTargetState::blinkOff:
        return {1, 0.1};
    case DropTargetState::none:
        break;
    }
    return {0, 0};
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A symbol drawn in one colour: the icon's shape filled with the colour.
void paintTintedSymbol(QPainter *painter, const QIcon &icon, const QRectF &rect, const QColor &color)
{
    if (icon.isNull())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = icon.pixmap(rect.size().toSize(), ratio);
    if (pixmap.isNull())
        return;
    QPainter tint(&pixmap);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), color);
    tint.end();
    painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

// The determinate ring of a running transfer: a faint track and the done part in Highlight.
void paintRing(QPainter *painter, const QRectF &rect, double fraction, const QPalette &palette)
{
    const QRectF ring = rect.adjusted(2, 2, -2, -2);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(withAlpha(palette.color(QPalette::Base), 0.85), 5));
    painter->drawEllipse(ring);
    painter->setPen(QPen(withAlpha(palette.color(QPalette::Text), 0.25), 3));
    painter->drawEllipse(ring);
    painter->setPen(QPen(palette.color(QPalette::Highlight), 3, Qt::SolidLine, Qt::FlatCap));
    painter->drawArc(ring, 90 * 16, -int(std::clamp(fraction, 0.0, 1.0) * 360 * 16));
}

void paintImageFitted(QPainter *painter, const QImage &image, const QRectF &area, bool shadow, bool framed,
                      const QPalette &palette)
{
    QSizeF size = image.size();
    size /= image.devicePixelRatioF();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    if (shadow) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 40));
        painter->drawRoundedRect(target.adjusted(-1, 0, 1, 2), 2, 2);
        painter->setBrush(QColor(0, 0, 0, 30));
        painter->drawRect(target.translated(0, 1));
    }
    if (framed) {
        QPainterPath clip;
        clip.addRoundedRect(target, 5, 5);
        painter->save();
        painter->setClipPath(clip, Qt::IntersectClip);
        painter->drawImage(target, image);
        painter->restore();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(withAlpha(palette.color(QPalette::Mid), 0.15 * 4), 1));
        painter->drawRoundedRect(target.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    } else {
        painter->drawImage(target, image);
    }
}

// Where the name sits that a rename editor edits, kept on the editor for its later placings.
const char *const kEditedNameArea = "vellumarchEditedNameArea";

// The width a line editor needs to show its whole text with the cursor after it: the text and
// its overhangs, and the frame and margins the editor keeps around it (its size hint is room for
// 17 'x' plus those).
int lineEditorWidthForText(const QLineEdit *editor)
{
    const QFontMetricsF metrics(editor->font());
    const qreal overhangs = std::max<qreal>(0, -metrics.minLeftBearing()) + std::max<qreal>(0, -metrics.minRightBearing());
    const qreal chrome = editor->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    constexpr qreal cursorWidth = 1;
    return int(std::ceil(metrics.horizontalAdvance(editor->text()) + overhangs + cursorWidth + std::max<qreal>(0, chrome)));
}

// A rename editor lies over the name it edits, as wide as the name being typed needs so that no
// part of it scrolls out of sight, never narrower than the name's area and never wider than the
// view; centred on the name, moved inward where it would stick out of the view.
void placeNameEditor(QLineEdit *editor)
{
    const QRect area = editor->property(kEditedNameArea).toRect();
    int width = std::max(area.width(), lineEditorWidthForText(editor));
    int left = area.left() + (area.width() - width) / 2;
    if (const QWidget *view = editor->parentWidget()) {
        width = std::min(width, view->width());
        left = std::clamp(left, 0, view->width() - width);
    }
    const int height = std::max(editor->sizeHint().height(), int(QFontMetricsF(editor->font()).height()) + 6);
    editor->setGeometry(QRect(left, area.top(), width, height));
}

} // namespace

IconGridItemDelegate::IconGridItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void IconGridItemDelegate::setDropTargetStateProvider(std::function<DropTargetState(int)> provider)
{
    m_dropTargetState = std::move(provider);
}

QRectF IconGridItemDelegate::iconRect(const QRectF &cell, qreal iconSize)
{
    return QRectF(cell.center().x() - iconSize / 2, cell.top() + kIconTop, iconSize, iconSize);
}

QRectF IconGridItemDelegate::badgeRect(const QRectF &cell, qreal iconSize)
{
    const QRectF icon = iconRect(cell, iconSize);
    return QRectF(icon.right() + 4 - kBadgeSide, icon.bottom() + 4 - kBadgeSide, kBadgeSide, kBadgeSide);
}

QRectF IconGridItemDelegate::ringRect(const QRectF &cell, qreal iconSize)
{
    const QPointF center = iconRect(cell, iconSize).center();
    return QRectF(center.x() - kRingSide / 2, center.y() - kRingSide / 2, kRingSide, kRingSide);
}

QRectF IconGridItemDelegate::nameArea(const QRectF &cell, qreal iconSize)
{
    const qreal top = iconRect(cell, iconSize).bottom() + kNameGap;
    return QRectF(cell.left() + 2, top, cell.width() - 4, std::max<qreal>(0, cell.bottom() - 4 - top));
}

QList<QRectF> IconGridItemDelegate::dotRects(qreal x, qreal centerY, int count)
{
    const TagDotView::RowGeometry geometry = TagDotView::gridItemGeometry;
    QList<QRectF> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRectF(x + i * geometry.step, centerY - geometry.diameter / 2, geometry.diameter, geometry.diameter));
    return rects;
}

QFont IconGridItemDelegate::nameFont(const QFont &base)
{
    // The platform's 11 points are logical pixels.
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

QString IconGridItemDelegate::singleLineName(QString name)
{
    // As a single line of text is drawn, and as the list and column views show a name: a line
    // break is a space. Measured otherwise, the name would be drawn wider than its rectangle.
    for (QChar &c : name) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return name;
}

QStringList IconGridItemDelegate::nameLines(const QString &rawName, const QFont &font, qreal width)
{
    const QString name = singleLineName(rawName);
    const QFontMetricsF metrics(font);
    if (width <= 0)
        return {};
    if (metrics.horizontalAdvance(name) <= width)
        return {name};
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    const int firstEnd = first.textStart() + first.textLength();
    QTextLine second = layout.createLine();
    bool restFits = false;
    if (second.isValid()) {
        second.setLineWidth(width);
        restFits = second.textStart() + second.textLength() >= name.size();
    }
    layout.endLayout();
    const QString firstText = name.left(firstEnd).trimmed();
    const QString rest = name.mid(firstEnd);
    if (rest.isEmpty())
        return {firstText};
    if (restFits)
        return {firstText, rest};
    return {firstText, metrics.elidedText(rest, Qt::ElideMiddle, width)};
}

QSize IconGridItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.rect.size();
}

void IconGridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRectF cell = option.rect;
    const qreal iconSize = iconSizeOf(cell);
    // The selection's colours follow the look of the cell: Inactive in a view without the keys.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(FocusSelectionLook::colorGroup(option));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const DropTargetState drop = m_dropTargetState ? m_dropTargetState(index.row()) : DropTargetState::none;
    const QVariant fraction = index.data(IconItemModel::TransferFractionRole);
    const bool ring = fraction.isValid();
    const bool dimmed = index.data(IconItemModel::DimmedRole).toBool();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(!ring && dimmed ? 0.4 : 1.0);

    // The cell's own look: the drag look wins over the selected look.
    const QColor accent = palette.color(QPalette::Highlight);
    if (drop != DropTargetState::none) {
        const DragLook look = dragLookFor(drop);
        painter->setBrush(withAlpha(accent, look.backgroundAlpha));
        painter->setPen(QPen(accent, look.borderWidth));
        const qreal inset = look.borderWidth / 2;
        painter->drawRoundedRect(cell.adjusted(inset, inset, -inset, -inset), 6, 6);
    } else if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawRoundedRect(cell, 6, 6);
    }
    const bool selectedLook = selected && drop == DropTargetState::none;

    // The icon, or the content thumbnail once it has come.
    const qreal contentOpacity = painter->opacity() * (ring ? 0.4 : 1.0);
    painter->setOpacity(contentOpacity);
    const QRectF icon = iconRect(cell, iconSize);
    const QImage thumbnail = index.data(IconItemModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull()) {
        paintImageFitted(painter, thumbnail, icon, index.data(IconItemModel::ThumbnailShadowRole).toBool(),
                         index.data(IconItemModel::ThumbnailFramedRole).toBool(), palette);
    } else {
        const QIcon image = index.data(Qt::DecorationRole).value<QIcon>();
        image.paint(painter, icon.toRect(), Qt::AlignCenter);
    }

    // The line editor of a rename takes the name row's place: the name under it would show
    // through below its one line.
    if (!option.state.testFlag(QStyle::State_Editing))
        paintNameRow(painter, option, index, palette, selectedLook, contentOpacity * (ring ? 0.4 : 1.0));

    // Badge and ring over the icon, at full strength of the cell.
    painter->setOpacity(!ring && dimmed ? 0.4 : 1.0);
    const QString badge = index.data(IconItemModel::BadgeSymbolRole).toString();
    if (!badge.isEmpty()) {
        paintTintedSymbol(painter, SymbolIcon::named(badge), badgeRect(cell, iconSize),
                          index.data(IconItemModel::BadgeColorRole).value<QColor>());
    }
    if (ring)
        paintRing(painter, ringRect(cell, iconSize), fraction.toDouble(), palette);
    painter->restore();
}

void IconGridItemDelegate::paintNameRow(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index, const QPalette &palette, bool selectedLook,
                                        qreal nameOpacity) const
{
    // The name row: further-tags mark, dots, name; centred under the icon.
    const QRectF cell = option.rect;
    const QRectF area = nameArea(cell, iconSizeOf(cell));
    TagColorList colors;
    for (const TagColor color : index.data(IconItemModel::TagColorsRole).value<TagColorList>()) {
        if (color != TagColor::None)
            colors.prepend(color);
    }
    const bool mark = index.data(IconItemModel::HasAdditionalTagsRole).toBool();
    const int dots = int(colors.size());
    const qreal dotsWidth = TagDotView::rowWidth(dots, TagDotView::gridItemGeometry);
    const int prefixParts = (mark ? 1 : 0) + (dots > 0 ? 1 : 0);
    const qreal prefixWidth = (mark ? kMarkSide : 0) + dotsWidth + prefixParts * kRowSpacing;
    const QFont font = nameFont(option.font);
    const QFontMetricsF metrics(font);
    const QStringList lines = nameLines(index.data(Qt::DisplayRole).toString(), font, area.width() - prefixWidth);
    qreal nameWidth = 0;
    for (const QString &line : lines)
        nameWidth = std::max(nameWidth, std::ceil(metrics.horizontalAdvance(line)));
    const qreal lineHeight = metrics.height();
    const qreal rowHeight = std::min(area.height(), std::max<qreal>(lineHeight * lines.size(), TagDotView::gridItemGeometry.diameter));
    const qreal rowWidth = prefixWidth + nameWidth;
    qreal x = area.center().x() - rowWidth / 2;
    const qreal centerY = area.top() + rowHeight / 2;
    if (mark) {
        const QColor markColor = selectedLook ? palette.color(QPalette::HighlightedText)
                                              : withAlpha(palette.color(QPalette::Text), 0.55);
        paintTintedSymbol(painter, SymbolIcon::named(QStringLiteral("tag.fill")),
                          QRectF(x, centerY - kMarkSide / 2, kMarkSide, kMarkSide), markColor);
        x += kMarkSide + kRowSpacing;
    }
    if (dots > 0) {
        QList<QColor> dotColors;
        for (const TagColor color : std::as_const(colors))
            dotColors.append(TagColors::displayColor(color));
        TagDotView::paintRow(*painter, QPointF(x, centerY - TagDotView::gridItemGeometry.diameter / 2), dotColors,
                             TagDotView::gridItemGeometry);
        x += dotsWidth + kRowSpacing;
    }
    painter->setOpacity(nameOpacity);
    painter->setFont(font);
    painter->setPen(palette.color(selectedLook ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(area.adjusted(0, 0, 0, 1));
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF lineRect(x, area.top() + i * lineHeight, nameWidth, lineHeight);
        painter->drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
    }
    painter->setClipping(false);
}

QWidget *IconGridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFont(nameFont(parent->font()));
    editor->setAlignment(Qt::AlignHCenter);
    connect(editor, &QLineEdit::textChanged, editor, [editor] {
        if (editor->property(kEditedNameArea).isValid())
            placeNameEditor(editor);
    });
    return editor;
}

void IconGridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The editor holds the name being typed: the item read anew (its name is the same) must not
    // put the old text back or undo the selection that editing began with.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line && (line->isModified() || line->text() == index.data(Qt::EditRole).toString()))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void IconGridItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QRectF cell = option.rect;
    const QRectF area = nameArea(cell, iconSizeOf(cell));
    line->setProperty(kEditedNameArea, QRect(int(area.left()), int(area.top()), int(area.width()), int(area.height())));
    placeNameEditor(line);
}
