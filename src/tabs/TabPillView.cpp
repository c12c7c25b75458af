#include "tabs/TabPillView.h"

#include "pane/PaneHoverCircleButton.h"
#include "pane/PillAccessible.h"
#include "pane/PillChrome.h"
#include "platform/L10n.h"
#include "tabs/WorkspaceTabColors.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStyleHints>
#include <cmath>

using WorkspaceTabColors::SystemColor;

namespace {

constexpr qreal cornerRadius = 12;
constexpr int closeHitMargin = 3;
constexpr int accentInset = 10;
constexpr int accentHeight = 2;

// The last press on any pill. A click rebuilds the strip, so the second press of a double-click
// lands on a new pill of the same tab; the count is therefore kept per tab, not per pill.
struct LastPress
{
    std::optional<QUuid> tabID;
    QPoint globalPos;
    quint64 timestamp = 0;
    int count = 0;
};
LastPress &lastPress()
{
    static LastPress press;
    return press;
}

QPoint defaultDragRunner(QDrag &drag)
{
    drag.exec(Qt::MoveAction);
    return QCursor::pos();
}

QAccessibleInterface *tabPillAccessibleFactory(const QString &className, QObject *object)
{
    auto *pill = className == QLatin1String("TabPillView") ? qobject_cast<TabPillView *>(object) : nullptr;
    if (!pill)
        return nullptr;
    return new PillAccessible(pill, [pill] { return pill->title; }, [pill] { return pill->isSelected; });
}

} // namespace

TabPillView::TabPillView(QWidget *parent)
    : QWidget(parent)
    , dragRunner(defaultDragRunner)
    , menuRunner([](QMenu &menu, const QPoint &pos) { menu.exec(pos); })
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(tabPillAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_Hover);
    PillChrome::applyTitleFont(*this);
    m_closeButton = PillChrome::makeCloseButton(*this, L10n::text(QStringLiteral("menu.tab.close")), [this] {
        if (onClose)
            onClose();
    });
    updateAppearance();
    updateCloseButtonVisibility();
}

TabPillView::~TabPillView() = default;

QSize TabPillView::sizeHint() const
{
    const double height = std::max<double>(fontMetrics().height(), PillChrome::closeSide) + 10;
    return {-1, int(std::ceil(height))};
}

void TabPillView::updateAppearance()
{
    const QPalette &p = palette();
    m_border = Qt::transparent;
    m_borderWidth = 0;
    m_topAccentShown = false;
    if (isSpringLoadingHighlighted) {
        m_background = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::controlAccent, p, 0.22);
        m_border = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::controlAccent, p, 0.65);
        m_borderWidth = 1;
        m_titleColor = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::label, p);
    } else if (isSelected) {
        m_background = WorkspaceTabColors::selectedTabBaseColor(p);
        m_topAccentShown = true;
        m_topAccentColor = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::white, p, 0.28);
        m_titleColor = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::label, p);
    } else if (m_pointerInside) {
        m_background = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::separator, p, 0.1);
        m_titleColor = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::secondaryLabel, p);
    } else {
        m_background = Qt::transparent;
        m_titleColor = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::secondaryLabel, p);
    }
    update();
}

void TabPillView::updateSpringLoadPulse()
{
    if (!isSpringLoadingHighlighted) {
        PillChrome::stopPulse(*this, m_pulse);
        return;
    }
    if (m_pulse)
        return;
    // For as long as the highlight lasts.
    m_pulse = PillChrome::startPulse(*this);
    m_pulse->setObjectName(QLatin1String(springLoadPulseKey));
}

void TabPillView::updateCloseButtonVisibility()
{
    const bool visible = showsClose && m_pointerInside;
    m_closeButton->setGeometry(closeButtonGeometry());
    m_closeButton->setVisible(visible);
    if (!visible)
        m_closeButton->setPointerInside(false);
    update();
}

QRect TabPillView::closeButtonGeometry() const
{
    return PillChrome::closeButtonGeometry(height());
}

void TabPillView::setPointerInside(bool inside)
{
    if (m_pointerInside == inside)
        return;
    m_pointerInside = inside;
    updateCloseButtonVisibility();
    updateAppearance();
    if (onHoverChanged)
        onHoverChanged();
}

void TabPillView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_closeButton->setGeometry(closeButtonGeometry());
}

void TabPillView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const qreal inset = m_borderWidth / 2.0;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.fillPath(shape, m_background);
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_border, m_borderWidth));
        painter.drawPath(shape);
    }
    if (m_topAccentShown) {
        QPainterPath accent;
        accent.addRoundedRect(QRectF(accentInset, 0, std::max(0, width() - 2 * accentInset), accentHeight), 1, 1);
        painter.fillPath(accent, m_topAccentColor);
    }
    // The title centres in the pill but keeps clear of the close button's place and the right
    // edge. It is drawn as plain text: titles come from folder names and typed text.
    const PillChrome::PlacedTitle placed =
        PillChrome::placeTitle(fontMetrics(), title, width(), PillChrome::titleLeadingAfterClose);
    painter.setPen(m_titleColor);
    painter.drawText(QRect(placed.x, 1, placed.width + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, placed.text);
}

void TabPillView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setPointerInside(true);
}

void TabPillView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setPointerInside(false);
}

void TabPillView::press(const QPoint &windowPos, const QPoint &globalPos, quint64 timestamp)
{
    m_pressed = true;
    m_didStartDrag = false;
    m_mouseDownLocationInWindow = windowPos;
    LastPress &last = lastPress();
    const QStyleHints *hints = QGuiApplication::styleHints();
    const bool repeats = last.tabID && tabID && *last.tabID == *tabID && timestamp >= last.timestamp
                         && timestamp - last.timestamp <= quint64(hints->mouseDoubleClickInterval())
                         && (globalPos - last.globalPos).manhattanLength() <= hints->mouseDoubleClickDistance();
    m_clickCount = repeats ? last.count + 1 : 1;
    last = {tabID, globalPos, timestamp, m_clickCount};
}

void TabPillView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!window())
        return;
    press(event->scenePosition().toPoint(), event->globalPosition().toPoint(), event->timestamp());
    event->accept();
}

void TabPillView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    // The system has judged it a double-click, whichever pill had the first press.
    if (m_pressed && m_clickCount < 2) {
        m_clickCount = 2;
        lastPress().count = 2;
    }
}

void TabPillView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton))
        beginDragIfNeeded(event->scenePosition().toPoint());
}

void TabPillView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_didStartDrag)
        return;
    const QPoint point = event->position().toPoint();
    if (showsClose && closeButtonGeometry().adjusted(-closeHitMargin, -closeHitMargin, closeHitMargin, closeHitMargin)
                          .contains(point)) {
        if (onClose)
            onClose();
        return;
    }
    // Each callback can rebuild the strip; this pill then only waits for its deferred deletion,
    // so it may still run the second callback it was given.
    const std::function<void()> rename = m_clickCount >= 2 ? onRename : std::function<void()>();
    if (onSelect)
        onSelect();
    if (rename)
        rename();
}

bool TabPillView::beginDragIfNeeded(const QPoint &windowPos)
{
    if (m_didStartDrag || !tabID)
        return false;
    const QPoint delta = windowPos - m_mouseDownLocationInWindow;
    if (std::hypot(double(delta.x()), double(delta.y())) <= PillChrome::dragThreshold)
        return false;
    m_didStartDrag = true;
    m_pressed = false;
    m_pointerInside = false;
    updateCloseButtonVisibility();
    updateAppearance();
    const QUuid id = *tabID;
    const QPixmap image = makeDragImage();
    QPointer<TabPillView> self(this);
    const auto began = onDragBegan;
    const auto ended = onDragEnded;
    const auto runner = dragRunner;
    if (began)
        began(id);
    // The strip was rebuilt by now: this pill is out of it and deleted only once the drag and
    // this handler are over, so the drag keeps its source.
    auto *mime = new QMimeData;
    mime->setData(dragType, id.toString(QUuid::WithoutBraces).toUtf8());
    QDrag drag(self ? static_cast<QObject *>(self.data()) : nullptr);
    drag.setMimeData(mime);
    drag.setPixmap(image);
    if (self)
        drag.setHotSpot(self->mapFromGlobal(QCursor::pos()));
    const QPoint end = runner(drag);
    if (ended)
        ended(id, end);
    return true;
}

QPixmap TabPillView::makeDragImage()
{
    const QSize size(std::max(1, width()), std::max(1, height()));
    QPixmap image(size * devicePixelRatioF());
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void TabPillView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    QMenu *menu = contextMenuProvider ? contextMenuProvider() : nullptr;
    if (!menu)
        return;
    const auto runner = menuRunner;
    const QPointer<TabPillView> self(this);
    runner(*menu, event->globalPos());
    menu->deleteLater();
    // The menu took the pointer without a leave event; the pointer may be anywhere now.
    if (self)
        self->syncPointerInside();
}

void TabPillView::syncPointerInside()
{
    setPointerInside(isVisible() && rect().contains(mapFromGlobal(QCursor::pos())));
}


void TabPillView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearance();
}
