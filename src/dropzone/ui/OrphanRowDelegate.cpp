#include "dropzone/ui/OrphanRowDelegate.h"

#include "dropzone/OrphanListModel.h"
#include "platform/L10n.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {
constexpr int kInset = 8;
constexpr int kButtonHeight = 18;
constexpr int kButtonMinimumWidth = 50;
} // namespace

OrphanRowDelegate::OrphanRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_buttonTitle(L10n::text(QStringLiteral("menu.respecifyOriginalEllipsis")))
{
}

QFont OrphanRowDelegate::sized(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QRect OrphanRowDelegate::buttonRect(const QRect &rowRect) const
{
    const QFontMetrics metrics(sized(QApplication::font(), 10));
    const int width = std::max(kButtonMinimumWidth, metrics.horizontalAdvance(m_buttonTitle) + 16);
    return QRect(rowRect.right() + 1 - kInset - width, rowRect.center().y() - kButtonHeight / 2, width, kButtonHeight);
}

QSize OrphanRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}

void OrphanRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect row = option.rect;
    const QRect button = buttonRect(row);
    const int textRight = button.left() - 4;
    const QPalette &palette = option.palette;

    const QFont nameFont = sized(option.font, 12, QFont::Medium);
    const QFontMetrics nameMetrics(nameFont);
    const QRect nameRect(row.left() + kInset, row.top() + 4, textRight - row.left() - kInset, nameMetrics.height());
    painter->setFont(nameFont);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, nameRect.width()));

    QFont pathFont = sized(option.font, 10);
    pathFont.setStrikeOut(true); // the folder is gone
    const QFontMetrics pathMetrics(pathFont);
    const QRect pathRect(nameRect.left(), nameRect.bottom() + 1 + 2, nameRect.width(), pathMetrics.height());
    QColor faint = palette.color(QPalette::Text);
    faint.setAlphaF(0.35f);
    painter->setFont(pathFont);
    painter->setPen(faint);
    painter->drawText(pathRect, Qt::AlignLeft | Qt::AlignVCenter,
                      pathMetrics.elidedText(index.data(OrphanListModel::FolderRole).toString(), Qt::ElideLeft,
                                             pathRect.width()));

    QStyleOptionButton buttonOption;
    buttonOption.initFrom(option.widget);
    buttonOption.rect = button;
    buttonOption.text = m_buttonTitle;
    buttonOption.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (m_pressed.isValid() && m_pressed == index)
        buttonOption.state |= QStyle::State_Sunken;
    buttonOption.fontMetrics = QFontMetrics(sized(option.font, 10));
    painter->setFont(sized(option.font, 10));
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &buttonOption, painter, option.widget);
    painter->restore();
}

bool OrphanRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool onButton = mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint());
    if (event->type() != QEvent::MouseButtonRelease) {
        m_pressed = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return onButton;
    }
    const bool clicked = onButton && m_pressed.isValid() && m_pressed == index;
    m_pressed = QPersistentModelIndex();
    if (clicked)
        emit respecifyClicked(index.row());
    return clicked;
}
