#include "views/FileRowPainter.h"

#include "browser/FileItemThumbnails.h"
#include "platform/SymbolIcon.h"
#include "tags/TagColor.h"
#include "tags/ui/TagDotView.h"
#include "views/FileItemCellServices.h"
#include "views/FocusSelectionLook.h"
#include "views/TagDotLayout.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace {

constexpr qreal kRowDimmed = 0.4;
const QColor kBadgeOrange(255, 149, 0);
const QColor kBadgeBlue(0, 122, 255);

} // namespace

QRectF FileRowPainter::Layout::iconRect(const QRectF &row) const
{
    return QRectF(row.left() + iconLeft, row.center().y() - kIconSide / 2, kIconSide, kIconSide);
}

QRectF FileRowPainter::Layout::ringRect(const QRectF &row) const
{
    QRectF ring(0, 0, kRingSide, kRingSide);
    ring.moveCenter(iconRect(row).center());
    return ring;
}

QRectF FileRowPainter::Layout::arrowRect(const QRectF &row) const
{
    return QRectF(row.right() - 2 - kArrowSide, row.center().y() - kArrowSide / 2, kArrowSide, kArrowSide);
}

QRectF FileRowPainter::Layout::badgeRect(const QRectF &row) const
{
    const QRectF icon = iconRect(row);
    return QRectF(icon.right() + 3 - kBadgeSide, icon.bottom() + 3 - kBadgeSide, kBadgeSide, kBadgeSide);
}

QRectF FileRowPainter::Layout::dotsRect(const QRectF &row, qreal dotsWidth) const
{
    const qreal right = chevron ? arrowRect(row).left() : row.right();
    return QRectF(right - 4 - dotsWidth, row.center().y() - 5, dotsWidth, 10);
}

QRectF FileRowPainter::Layout::nameRect(const QRectF &row, qreal dotsWidth) const
{
    const qreal left = iconRect(row).right() + 6;
    const qreal right = dotsRect(row, dotsWidth).left() - 4;
    return QRectF(left, row.top(), std::max<qreal>(0, right - left), row.height());
}

QRectF FileRowPainter::Layout::markFrame(qsizetype dotCount, qreal dotsWidth) const
{
    return QRectF(dotCount > 0 ? dotsWidth + 3 : 0, markY, TagDotLayout::kMarkSide, TagDotLayout::kMarkSide);
}

QFont FileRowPainter::nameFont(QFont font)
{
    font.setPixelSize(13);
    return font;
}

std::pair<qreal, qreal> FileRowPainter::opacities(bool cut, bool hidden, bool inProgress, bool ringShown)
{
    if (ringShown)
        return {1.0, kRowDimmed};
    return {(cut || hidden || inProgress) ? kRowDimmed : 1.0, 1.0};
}

TagDotLayout FileRowPainter::tagDots(const FileItemPtr &item, const QModelIndex &index) const
{
    const auto answer = m_services.tagAnswer(item, index);
    return TagDotLayout::make(answer ? answer->colors : TagColorList(), answer && answer->hasAdditionalTagNames);
}

void FileRowPainter::paintProgressRing(QPainter *painter, const QRectF &rect, double fraction, const QPalette &palette)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF ring = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    QColor track = palette.color(QPalette::Base);
    track.setAlphaF(0.85);
    painter->setPen(Qt::NoPen);
    painter->setBrush(track);
    painter->drawEllipse(rect);
    QPen pen(palette.color(QPalette::Mid), 2.0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    pen.setColor(palette.color(QPalette::Highlight));
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawArc(ring, 90 * 16, -qRound(qBound(0.0, fraction, 1.0) * 360 * 16));
    painter->restore();
}

void FileRowPainter::paintThumbnail(QPainter *painter, const QRectF &rect, const QImage &image, bool shadow)
{
    QSizeF size = image.deviceIndependentSize();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    if (shadow) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 89));
        painter->drawRoundedRect(target.translated(0, 0.6).adjusted(-0.6, -0.6, 0.6, 0.6), 1.2, 1.2);
        painter->restore();
    }
    painter->drawImage(target, image);
}

void FileRowPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                           const FileItemPtr &item, bool showName) const
{
    const QRectF row = option.rect;
    const std::optional<double> fraction = m_services.transferFraction(*item);
    const auto [rowOpacity, contentOpacity] =
        opacities(m_services.isCut(*item), item->isHidden(), item->isInProgress(), fraction.has_value());
    const auto answer = m_services.tagAnswer(item, index);
    const TagColorList colors = answer ? answer->colors : TagColorList();
    const TagDotLayout dots = TagDotLayout::make(colors, answer && answer->hasAdditionalTagNames);
    const bool selected = option.state & QStyle::State_Selected;
    // The selection's colours follow the look of the row: Inactive in a view without the keys.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(FocusSelectionLook::colorGroup(option));
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal base = painter->opacity() * rowOpacity;
    painter->setOpacity(base * contentOpacity);

    // Icon or thumbnail.
    const QRectF icon = m_layout.iconRect(row);
    const bool thumbnailed = FileItemThumbnails::canGenerateThumbnail(*item);
    std::optional<QImage> thumbnail;
    if (thumbnailed)
        thumbnail = m_services.thumbnail(item, index, colors, kThumbnailPoints);
    if (thumbnail && !thumbnail->isNull())
        paintThumbnail(painter, icon, *thumbnail, FileItemThumbnails::isImageOrMovie(*item));
    else
        (thumbnailed ? item->icon() : item->decorations().cachedTintedIcon(*item)).paint(painter, icon.toAlignedRect());

    // Name.
    if (showName) {
        painter->setFont(nameFont(option.font));
        const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
        painter->setPen(palette.color(role));
        const QRectF name = m_layout.nameRect(row, dots.width);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(item->name(), m_layout.nameElide, int(name.width())));
    }

    // Tag dots, the leftmost on top, and the further-tags mark.
    const QRectF container = m_layout.dotsRect(row, dots.width);
    auto toView = [&container](const QRectF &frame) {
        // The layout counts y upwards from the container's lower edge.
        return QRectF(container.left() + frame.x(), container.bottom() - frame.y() - frame.height(), frame.width(),
                      frame.height());
    };
    QList<TagDotLayout::Dot> ordered = dots.dots;
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.zPosition < b.zPosition; });
    if (m_layout.smoothMarks)
        painter->setRenderHint(QPainter::Antialiasing);
    for (const TagDotLayout::Dot &dot : std::as_const(ordered))
        TagDotView::paint(*painter, toView(dot.frame), TagColors::displayColor(dot.color));
    if (dots.showsMark) {
        const QColor tint = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::PlaceholderText);
        const QRectF mark =
            toView(m_layout.markFrame(dots.dots.size(), dots.dots.isEmpty() ? 0 : dots.dots.constLast().frame.right()));
        painter->drawPixmap(mark.topLeft(), SymbolIcon::tinted(QStringLiteral("tag.fill"), int(mark.width()), tint, dpr));
    }

    // The chevron, the badge and the ring above them at the row's own opacity.
    painter->setOpacity(base);
    if (m_layout.chevron && item->isNavigableFolder()) {
        QColor tint = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::PlaceholderText);
        if (!selected)
            tint.setAlphaF(0.75);
        painter->drawPixmap(m_layout.arrowRect(row).topLeft(),
                            SymbolIcon::tinted(QStringLiteral("chevron.right"), int(kArrowSide), tint, dpr));
    }
    if (m_layout.dropZoneBadge) {
        switch (m_services.dropZoneBadge(*item)) {
        case FileItemCellServices::DropZoneBadge::none:
            break;
        case FileItemCellServices::DropZoneBadge::returnable:
            painter->drawPixmap(m_layout.badgeRect(row).topLeft(),
                                SymbolIcon::tinted(QStringLiteral("arrow.uturn.backward.circle.fill"), int(kBadgeSide),
                                                   kBadgeBlue, dpr));
            break;
        case FileItemCellServices::DropZoneBadge::orphaned:
            painter->drawPixmap(m_layout.badgeRect(row).topLeft(),
                                SymbolIcon::tinted(QStringLiteral("exclamationmark.circle.fill"), int(kBadgeSide),
                                                   kBadgeOrange, dpr));
            break;
        }
    }
    if (fraction)
        paintProgressRing(painter, m_layout.ringRect(row), *fraction, palette);
    painter->restore();
}
