#include "progress/ui/ProgressRowDelegate.h"

#include "platform/Clock.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"
#include "platform/ui/FocusMark.h"
#include "progress/OperationRowText.h"
#include "progress/ProgressPopoverModel.h"
#include "views/FocusSelectionLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <QTextLayout>

namespace {

const QColor systemOrange(255, 149, 0);
const QColor systemRed(255, 59, 48);

QFont font(const QFont &base, int points, QFont::Weight weight)
{
    QFont f = base;
    f.setPointSize(points);
    f.setWeight(weight);
    return f;
}

QColor secondaryText(const QPalette &palette)
{
    return palette.color(QPalette::PlaceholderText);
}

void drawLine(QPainter *painter, const QRect &rect, const QFont &font, const QColor &color, const QString &text,
              Qt::TextElideMode elide)
{
    painter->setFont(font);
    painter->setPen(color);
    const QString shown = QFontMetrics(font).elidedText(text, elide, rect.width());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void drawSymbol(QPainter *painter, const QString &name, const QRect &rect, const QColor &color)
{
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, SymbolIcon::tinted(name, rect.width(), color, dpr));
}

// The text colour on a selected row, of the colour group its selection is drawn in: the style
// draws it unemphasised while the keys are elsewhere, also on the row's own ⓧ.
QColor selectedRowText(const QStyleOptionViewItem &option)
{
    return option.palette.color(FocusSelectionLook::colorGroup(option), QPalette::HighlightedText);
}

int lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

} // namespace

ProgressRowDelegate::ProgressRowDelegate(const ProgressPopoverModel &model,
                                         std::function<double(const QUuid &)> fraction, Clock &clock, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_fraction(std::move(fraction)), m_clock(clock)
{
}

QSize ProgressRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool operation = m_model.kind(index.row()) == ProgressPopoverModel::RowKind::operation;
    return {option.rect.width(), operation ? operationRowHeight : otherRowHeight};
}

QRect ProgressRowDelegate::cancelButtonRect(const QRect &row)
{
    return {row.right() - 8 - 18 + 1, row.center().y() - 9, 18, 18};
}

QRect ProgressRowDelegate::dismissButtonRect(const QRect &row)
{
    return cancelButtonRect(row);
}

QRect ProgressRowDelegate::retryButtonRect(const QRect &row)
{
    const QFont buttonFont = font(QApplication::font(), 10, QFont::Normal);
    const int width = QFontMetrics(buttonFont).horizontalAdvance(L10n::text(QStringLiteral("progress.retry"))) + 16;
    const QRect dismiss = dismissButtonRect(row);
    return {dismiss.left() - 4 - width, row.center().y() - 9, width, 18};
}

void ProgressRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    if (!m_model.hasRow(row))
        return;
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const FileOperationInfo *info = m_model.operationAt(row))
        paintOperation(painter, option, *info);
    else if (const FileOperationResult *result = m_model.resultAt(row))
        paintResult(painter, option, *result);
    else if (const FailedFileInfo *failure = m_model.failureAt(row))
        paintFailure(painter, option, *failure, row);
    painter->restore();
    FocusMark::paintOnRow(painter, option, FocusSelectionLook::colorGroup(option));
}

OperationRowText ProgressRowDelegate::operationText(const FileOperationInfo &info) const
{
    return OperationRowText::make(info, m_fraction(info.id), m_clock.now(), m_model.isCancelling(info.id));
}

QString ProgressRowDelegate::shownText(const QModelIndex &index) const
{
    if (const FileOperationInfo *info = index.isValid() ? m_model.operationAt(index.row()) : nullptr) {
        const OperationRowText text = operationText(*info);
        return text.description + QLatin1Char('\n') + text.detail;
    }
    return index.data(Qt::AccessibleTextRole).toString();
}

void ProgressRowDelegate::paintOperation(QPainter *painter, const QStyleOptionViewItem &option,
                                         const FileOperationInfo &info) const
{
    const OperationRowText text = operationText(info);
    const QRect rect = option.rect;
    const QRect cancel = cancelButtonRect(rect);
    const QPalette &palette = option.palette;
    // On the selection's colour the bar's highlight, the red, the orange and the grey would not
    // be readable: a selected row paints all of them in the selected text colour.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const auto ink = [&](const QColor &normal) { return selected ? selectedRowText(option) : normal; };

    const QFont descriptionFont = font(option.font, 11, QFont::Medium);
    const QRect description(rect.left() + 8, rect.top() + 6, cancel.left() - 4 - (rect.left() + 8), lineHeight(descriptionFont));
    drawLine(painter, description, descriptionFont,
             ink(text.descriptionIsError ? systemRed : palette.color(QPalette::Text)), text.description,
             Qt::ElideMiddle);

    const QRect bar(rect.left() + 8, description.bottom() + 5, cancel.left() - 8 - (rect.left() + 8), 6);
    painter->setPen(Qt::NoPen);
    QColor track = ink(palette.color(QPalette::Text));
    track.setAlphaF(selected ? 0.3 : 0.12);
    painter->setBrush(track);
    painter->drawRoundedRect(bar, 3, 3);
    painter->setBrush(ink(palette.color(QPalette::Highlight)));
    if (text.indeterminate) {
        // A segment that runs across the bar; the popover repaints while one is shown.
        const qint64 ms = m_clock.now().toMSecsSinceEpoch();
        const int segment = bar.width() / 4;
        const int offset = int(ms / 8 % (bar.width() + segment)) - segment;
        painter->setClipRect(bar);
        painter->drawRoundedRect(QRect(bar.left() + offset, bar.top(), segment, bar.height()), 3, 3);
        painter->setClipping(false);
    } else if (text.barValue > 0) {
        painter->drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * qBound(0.0, text.barValue, 1.0), bar.height()), 3, 3);
    }

    const QFont detailFont = font(option.font, 10, QFont::Normal);
    const QRect detail(rect.left() + 8, bar.bottom() + 3, cancel.left() - 4 - (rect.left() + 8), lineHeight(detailFont));
    const bool orange = text.detailState == OperationRowText::DetailState::cancelled
                        || text.detailState == OperationRowText::DetailState::cancelling;
    drawLine(painter, detail, detailFont, ink(orange ? systemOrange : secondaryText(palette)), text.detail,
             Qt::ElideRight);

    if (text.showsCancel)
        drawSymbol(painter, QStringLiteral("xmark.circle.fill"), cancel, ink(secondaryText(palette)));
}

void ProgressRowDelegate::paintResult(QPainter *painter, const QStyleOptionViewItem &option,
                                      const FileOperationResult &result) const
{
    const QRect area = option.rect.adjusted(8, 2, -8, -2);
    painter->setFont(font(option.font, 11, QFont::Normal));
    // On the selection's colour, orange would not be readable.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->setPen(selected ? selectedRowText(option)
                    : result.failedCount > 0 ? systemOrange
                                              : option.palette.color(QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, result.localizedSummary());
}

void ProgressRowDelegate::paintFailure(QPainter *painter, const QStyleOptionViewItem &option,
                                       const FailedFileInfo &failure, int row) const
{
    const QRect rect = option.rect;
    const QPalette &palette = option.palette;
    // On the selection's colour the orange, the text's colour and the red would not be readable:
    // a selected row paints all of them in the selected text colour.
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const auto ink = [&](const QColor &normal) { return selected ? selectedRowText(option) : normal; };
    drawSymbol(painter, QStringLiteral("exclamationmark.triangle.fill"),
               QRect(rect.left() + 8, rect.center().y() - 8, 16, 16), ink(systemOrange));

    // The text stops before the retry button's place whether or not it is shown.
    const QRect retry = retryButtonRect(rect);
    const int textLeft = rect.left() + 8 + 16 + 6;
    const QFont descriptionFont = font(option.font, 11, QFont::Medium);
    const QRect description(textLeft, rect.top() + 6, retry.left() - 4 - textLeft, lineHeight(descriptionFont));
    drawLine(painter, description, descriptionFont, ink(palette.color(QPalette::Text)), failedRowDescription(failure),
             Qt::ElideMiddle);
    const QFont errorFont = font(option.font, 10, QFont::Normal);
    const QRect error(textLeft, description.bottom() + 3, description.width(), lineHeight(errorFont));
    drawLine(painter, error, errorFont, ink(systemRed), failure.errorMessage, Qt::ElideRight);

    if (failure.canRetry) {
        QStyleOptionButton button;
        button.rect = retry;
        button.text = L10n::text(QStringLiteral("progress.retry"));
        button.palette = palette;
        button.fontMetrics = QFontMetrics(font(option.font, 10, QFont::Normal));
        button.state = QStyle::State_Raised;
        if (!m_model.isRetrying(failure.id))
            button.state |= QStyle::State_Enabled;
        if (m_pressedButton == Button::retry && m_pressedIndex.row() == row)
            button.state |= QStyle::State_Sunken;
        painter->setFont(font(option.font, 10, QFont::Normal));
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }
    drawSymbol(painter, QStringLiteral("xmark.circle.fill"), dismissButtonRect(rect), secondaryText(palette));
}

ProgressRowDelegate::Button ProgressRowDelegate::buttonAt(const QPoint &point, const QRect &rect, int row) const
{
    // Rows the list does not have (-1 below the last row) and result rows have no buttons.
    if (const FileOperationInfo *info = m_model.operationAt(row)) {
        const bool shown = info->progress->isCancellable() && !info->progress->isCancelled() && !m_model.isCancelling(info->id);
        return shown && cancelButtonRect(rect).contains(point) ? Button::cancel : Button::none;
    }
    if (const FailedFileInfo *failure = m_model.failureAt(row)) {
        if (dismissButtonRect(rect).contains(point))
            return Button::dismiss;
        if (failure->canRetry && !m_model.isRetrying(failure->id) && retryButtonRect(rect).contains(point))
            return Button::retry;
    }
    return Button::none;
}

bool ProgressRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Button button = buttonAt(mouse->position().toPoint(), option.rect, index.row());
    if (event->type() != QEvent::MouseButtonRelease) {
        m_pressedIndex = index;
        m_pressedButton = button;
        return button != Button::none; // a press on a button does not select the row
    }
    const Button pressed = std::exchange(m_pressedButton, Button::none);
    const bool sameRow = m_pressedIndex == index;
    m_pressedIndex = QPersistentModelIndex();
    if (button == Button::none || button != pressed || !sameRow)
        return button != Button::none;
    emitClicked(button, index);
    return true;
}

void ProgressRowDelegate::emitClicked(Button button, const QModelIndex &index)
{
    const QUuid id = index.data(ProgressPopoverModel::IdRole).toUuid();
    switch (button) {
    case Button::cancel:
        emit cancelClicked(id);
        break;
    case Button::retry:
        emit retryClicked(id);
        break;
    case Button::dismiss:
        emit dismissClicked(id);
        break;
    case Button::none:
        break;
    }
}

QList<std::pair<QString, QRect>> ProgressRowDelegate::buttons(const QRect &row, int modelRow) const
{
    QList<std::pair<QString, QRect>> found;
    for (const QRect &place : {retryButtonRect(row), cancelButtonRect(row)}) {
        const QString name = buttonDescription(place.center(), row, modelRow);
        if (!name.isEmpty())
            found.append({name, place});
    }
    return found;
}

void ProgressRowDelegate::pressButton(const QPoint &point, const QRect &row, const QModelIndex &index)
{
    emitClicked(buttonAt(point, row, index.row()), index);
}

QString ProgressRowDelegate::buttonDescription(const QPoint &point, const QRect &row, int modelRow) const
{
    switch (buttonAt(point, row, modelRow)) {
    case Button::cancel:
        return L10n::text(QStringLiteral("progress.cancel"));
    case Button::retry:
        return L10n::text(QStringLiteral("progress.retry"));
    case Button::dismiss:
        return L10n::text(QStringLiteral("common.delete"));
    case Button::none:
        break;
    }
    return {};
}

bool ProgressRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // Over the empty area below the last row the view asks about row -1: no row, no button.
    if (event->type() == QEvent::ToolTip && m_model.hasRow(index.row())) {
        const QString description = buttonDescription(event->pos(), option.rect, index.row());
        if (!description.isEmpty()) {
            QToolTip::showText(event->globalPos(), description, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
