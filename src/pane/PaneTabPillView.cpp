#include "pane/PaneTabPillView.h"

#include "pane/PaneChromeColors.h"
#include "pane/PaneHoverCircleButton.h"
#include "pane/PillAccessible.h"
#include "pane/PillChrome.h"
#include "platform/L10n.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal cornerRadius = 9.5;
constexpr int titleLeading = 10;

QAccessibleInterface *paneTabPillAccessibleFactory(const QString &className, QObject *object)
{
    auto *pill = className == QLatin1String("PaneTabPillView") ? qobject_cast<PaneTabPillView *>(object) : nullptr;
    if (!pill)
        return nullptr;
    return new PillAccessible(pill, [pill] { return pill->title(); }, [pill] { return pill->isSelected(); });
}

} // namespace

PaneTabPillView::PaneTabPillView(QWidget *parent)
    : QWidget(parent)
    , dragRunner([](QDrag &drag) { return drag.exec(Qt::MoveAction); })
    , menuRunner([](QMenu &menu, const QPoint &pos) { menu.exec(pos); })
    , dragType(QStringLiteral("text/plain"))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(paneTabPillAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_Hover);
    PillChrome::applyTitleFont(*this);
    m_closeButton = PillChrome::makeCloseButton(*this, L10n::text(QStringLiteral("paneTab.close")), [this] {
        if (onClose)
            onClose();
    });
    updateCloseButtonVisibility();
    updateAppearance();
}

PaneTabPillView::~PaneTabPillView() = default;

void PaneTabPillView::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void PaneTabPillView::setSelected(bool selected)
{
    m_selected = selected;
    updateCloseButtonVisibility();
    updateAppearance();
}

void PaneTabPillView::setShowsClose(bool shows)
{
    m_showsClose = shows;
    updateCloseButtonVisibility();
}

void PaneTabPillView::setPaneActive(bool active)
{
    m_paneActive = active;
    updateAppearance();
}

void PaneTabPillView::setPointerInside(bool inside)
{
    if (m_pointerInside == inside)
        return;
    m_pointerInside = inside;
    updateCloseButtonVisibility();
    updateAppearance();
}

void PaneTabPillView::setPulsing(bool pulsing)
{
    if (pulsing == isPulsing())
        return;
    if (pulsing)
        m_pulse = PillChrome::startPulse(*this);
    else
        PillChrome::stopPulse(*this, m_pulse);
}

bool PaneTabPillView::isPulsing() const
{
    return m_pulse != nullptr;
}

void PaneTabPillView::park()
{
    m_parked = true;
    hide();
}

PaneTabPillView::Look PaneTabPillView::look() const
{
    if (m_renderingDragImage)
        return Look::dragImage;
    if (m_springLoadHighlighted)
        return Look::springLoadTarget;
    if (m_selected)
        return m_paneActive ? Look::selectedActive : Look::selected;
    return m_pointerInside ? Look::hovered : Look::plain;
}

QColor PaneTabPillView::backgroundColor() const
{
    const QPalette &p = palette();
    switch (look()) {
    case Look::dragImage: return PaneChromeColors::separator(p, 0.06);
    case Look::springLoadTarget: return PaneChromeColors::accent(p, 0.22);
    case Look::selectedActive: return PaneChromeColors::separator(p, 0.08);
    case Look::selected: return PaneChromeColors::separator(p, 0.06);
    case Look::hovered: return PaneChromeColors::separator(p, 0.025);
    case Look::plain: return Qt::transparent;
    }
    return Qt::transparent;
}

QColor PaneTabPillView::titleColor() const
{
    const QPalette &p = palette();
    switch (look()) {
    case Look::dragImage:
    case Look::springLoadTarget:
    case Look::selected: return PaneChromeColors::label(p);
    case Look::selectedActive: return PaneChromeColors::link(p);
    case Look::hovered:
    case Look::plain: return PaneChromeColors::secondaryLabel(p);
    }
    return PaneChromeColors::label(p);
}

QColor PaneTabPillView::borderColor() const
{
    return look() == Look::springLoadTarget ? PaneChromeColors::accent(palette(), 0.65) : QColor(Qt::transparent);
}

void PaneTabPillView::updateAppearance()
{
    update();
}

void PaneTabPillView::updateCloseButtonVisibility()
{
    const bool visible = m_showsClose && m_pointerInside;
    m_closeButton->setVisible(visible);
    m_closeButton->setEnabled(visible);
    if (!visible)
        m_closeButton->setPointerInside(false);
    layoutCloseButton();
    update();
}

QRect PaneTabPillView::closeButtonGeometry() const
{
    return PillChrome::closeButtonGeometry(height());
}

void PaneTabPillView::layoutCloseButton()
{
    m_closeButton->setGeometry(closeButtonGeometry());
}

void PaneTabPillView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCloseButton();
}

void PaneTabPillView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(shape, backgroundColor());
    if (borderWidth() > 0) {
        painter.setPen(QPen(borderColor(), borderWidth()));
        painter.drawPath(shape);
    }
    // The title centres in the pill, keeping clear of the close button when it shows.
    const bool closeShown = m_closeButton->isVisible() && !m_renderingDragImage;
    const int left = closeShown ? PillChrome::titleLeadingAfterClose : titleLeading;
    const PillChrome::PlacedTitle placed = PillChrome::placeTitle(fontMetrics(), m_title, width(), left);
    painter.setPen(titleColor());
    painter.drawText(QRect(placed.x, 0, placed.width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, placed.text);
}

void PaneTabPillView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setPointerInside(true);
}

void PaneTabPillView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Entering the close button is not leaving the pill.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && m_closeButton->underMouse())
        return;
    setPointerInside(false);
}

void PaneTabPillView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_mouseDownInWindow = event->scenePosition().toPoint();
    m_didStartDrag = false;
    event->accept();
}

void PaneTabPillView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton))
        beginDragIfNeeded(event->scenePosition().toPoint());
}

void PaneTabPillView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!m_didStartDrag && onSelect)
        onSelect();
}

void PaneTabPillView::beginDragIfNeeded(const QPoint &windowPos)
{
    if (m_didStartDrag || !tabID || !m_showsClose)
        return;
    const QPoint delta = windowPos - m_mouseDownInWindow;
    if (delta.x() * delta.x() + delta.y() * delta.y() <= PillChrome::dragThreshold * PillChrome::dragThreshold)
        return;
    m_didStartDrag = true;
    m_pressed = false;
    const QString id = *tabID;
    QPointer<PaneTabPillView> self(this);
    m_pointerInside = false;
    updateCloseButtonVisibility();
    updateAppearance();
    const QPixmap image = makeDragImage();
    m_dragging = true;
    if (onDragBegan)
        onDragBegan(id);
    if (!self)
        return;
    auto *mime = new QMimeData;
    mime->setData(dragType, (sourcePaneID + QLatin1Char('|') + id).toUtf8());
    QDrag drag(this);
    drag.setMimeData(mime);
    drag.setPixmap(image);
    drag.setHotSpot(mapFromGlobal(QCursor::pos()));
    dragRunner(drag);
    // The pill lives until here even when its strip was rebuilt during the drag.
    if (!self)
        return;
    m_dragging = false;
    if (onDragEnded)
        onDragEnded(id);
    if (self && m_parked)
        deleteLater();
}

QPixmap PaneTabPillView::makeDragImage()
{
    m_renderingDragImage = true;
    updateAppearance();
    const QSize size(std::max(1, width()), std::max(1, height()));
    QPixmap image(size * devicePixelRatioF());
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    m_renderingDragImage = false;
    updateAppearance();
    return image;
}

void PaneTabPillView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenuProvider ? contextMenuProvider() : nullptr;
    event->accept();
    if (!menu)
        return;
    menuRunner(*menu, event->globalPos());
    menu->deleteLater();
}

void PaneTabPillView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearance();
}
