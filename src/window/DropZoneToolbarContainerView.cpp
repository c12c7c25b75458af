#include "window/DropZoneToolbarContainerView.h"

#include "platform/MainQueue.h"
#include "window/ToolbarCustomizationDialog.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

DropZoneToolbarBadgeBubbleView::DropZoneToolbarBadgeBubbleView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DropZoneToolbarBadgeBubbleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(path, QColor(255, 59, 48));
}

DropZoneToolbarContainerView::DropZoneToolbarContainerView(QWidget *parent)
    : QWidget(parent)
    , m_badge(new DropZoneToolbarBadgeBubbleView)
    , m_label(new QLabel(QString(), m_badge))
{
    QFont font = m_label->font();
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();
}

DropZoneToolbarContainerView::~DropZoneToolbarContainerView()
{
    delete m_badge;
}

void DropZoneToolbarContainerView::setToolbarItem(QToolBar *toolbar, QAction *item)
{
    m_toolbar = toolbar;
    m_toolbarItem = item;
    if (toolbar)
        toolbar->installEventFilter(this);
    scheduleBadgeLayout();
}

void DropZoneToolbarContainerView::setOwnerWindow(QWidget *window)
{
    m_ownerWindow = window;
    watchWindow(window);
    scheduleBadgeLayout();
}

void DropZoneToolbarContainerView::watchWindow(QWidget *window)
{
    if (m_watchedWindow == window)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window)
        window->installEventFilter(this);
}

QString DropZoneToolbarContainerView::badgeText(int count)
{
    return count <= 99 ? QString::number(count) : QStringLiteral("99+");
}

void DropZoneToolbarContainerView::setBadgeCount(int count)
{
    m_badgeCount = count;
    scheduleBadgeLayout();
}

void DropZoneToolbarContainerView::scheduleBadgeLayout()
{
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    MainQueue::async(this, [this] {
        m_layoutScheduled = false;
        layoutBadge();
    });
}

bool DropZoneToolbarContainerView::shouldShowBadge() const
{
    if (m_badgeCount < 1 || !m_ownerWindow || !m_badge)
        return false;
    QWidget *window = this->window();
    if (window != m_ownerWindow || !window->isVisible() || window->isMinimized())
        return false;
    if (!isVisible() || visibleRegion().isEmpty())
        return false;
    if (!m_toolbar || !m_toolbar->isVisible() || ToolbarCustomizationDialog::isAnyOpen())
        return false;
    return m_toolbarItem && m_toolbarItem->isVisible() && m_toolbar->widgetForAction(m_toolbarItem) == this;
}

void DropZoneToolbarContainerView::hideBadge()
{
    if (m_badge && !m_badge->isHidden())
        m_badge->hide();
}

void DropZoneToolbarContainerView::layoutBadge()
{
    if (!shouldShowBadge()) {
        hideBadge();
        return;
    }
    QWidget *frame = window();
    if (m_badge->parentWidget() != frame)
        m_badge->setParent(frame);
    m_badge->raise();
    const QString text = badgeText(m_badgeCount);
    if (m_label->text() != text)
        m_label->setText(text);
    const QSize labelSize = m_label->sizeHint();
    const int width = std::max(badgeMinimumWidth, labelSize.width() + 4);
    const QPoint corner = mapTo(frame, QPoint(this->width(), 0));
    const QRect bubble(corner.x() - width, corner.y() - 3, width, badgeHeight);
    if (m_badge->geometry() != bubble)
        m_badge->setGeometry(bubble);
    const QRect labelFrame(2, (badgeHeight - labelSize.height()) / 2, width - 4, labelSize.height());
    if (m_label->geometry() != labelFrame)
        m_label->setGeometry(labelFrame);
    if (m_badge->isHidden())
        m_badge->show();
}

bool DropZoneToolbarContainerView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::LayoutRequest:
    case QEvent::ActionChanged:
        scheduleBadgeLayout();
        break;
    case QEvent::Close:
        if (watched == m_watchedWindow)
            hideBadge();
        break;
    default:
        break;
    }
    return false;
}

void DropZoneToolbarContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleBadgeLayout();
}

void DropZoneToolbarContainerView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    scheduleBadgeLayout();
}

void DropZoneToolbarContainerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow(m_ownerWindow);
    scheduleBadgeLayout();
}

void DropZoneToolbarContainerView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    hideBadge();
}
