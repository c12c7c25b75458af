#include "dropzone/ui/DropZoneStatusBarView.h"

#include "dropzone/ui/DropZoneStatusBarDelegate.h"
#include "model/DynamicColor.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

const char *symbolProperty = "dropZoneSymbol";
const char *tintProperty = "dropZoneTint";
const QColor kOrange(255, 149, 0);
constexpr int kSymbolSide = 12;

QColor separatorLine(const QPalette &palette)
{
    QColor ink = DynamicColor::isDark(palette) ? QColor(Qt::white) : QColor(Qt::black);
    ink.setAlphaF(0.12f);
    return ink;
}

} // namespace

DropZoneStatusBarView::DropZoneStatusBarView(QWidget *parent) : QWidget(parent)
{
    m_listButton = makeToolbarButton(QStringLiteral("list.bullet"), QStringLiteral("paneMode.list"));
    m_iconButton = makeToolbarButton(QStringLiteral("square.grid.2x2"), QStringLiteral("paneMode.icon"));
    m_warningButton = makeToolbarButton(QStringLiteral("exclamationmark.triangle.fill"),
                                        QStringLiteral("dropzone.controls.warning"));
    m_cleanupButton = makeToolbarButton(QStringLiteral("gearshape"), QStringLiteral("dropzone.controls.cleanup"));
    tint(m_warningButton, kOrange);
    m_warningButton->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 1, 16, 0); // the top pixel is the border line
    layout->setSpacing(0);
    layout->addWidget(m_listButton, 0, Qt::AlignVCenter);
    layout->addSpacing(2);
    layout->addWidget(m_iconButton, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_warningButton, 0, Qt::AlignVCenter);
    layout->addSpacing(10);
    layout->addWidget(m_cleanupButton, 0, Qt::AlignVCenter);

    connect(m_listButton, &QToolButton::clicked, this, [this] {
        setCurrentViewMode(listMode);
        if (DropZoneStatusBarDelegate *owner = delegate())
            owner->switchDropZoneViewMode(listMode);
    });
    connect(m_iconButton, &QToolButton::clicked, this, [this] {
        setCurrentViewMode(iconMode);
        if (DropZoneStatusBarDelegate *owner = delegate())
            owner->switchDropZoneViewMode(iconMode);
    });
    connect(m_cleanupButton, &QToolButton::clicked, this, [this] {
        if (DropZoneStatusBarDelegate *owner = delegate())
            owner->showDropZoneCleanupPopover(m_cleanupButton);
    });
    connect(m_warningButton, &QToolButton::clicked, this, [this] {
        if (DropZoneStatusBarDelegate *owner = delegate())
            owner->showDropZoneWarningPopover(m_warningButton);
    });
    updateModeButtons();
}

void DropZoneStatusBarView::setDelegate(DropZoneStatusBarDelegate *delegate, QObject *lifetime)
{
    m_delegate = delegate;
    m_delegateLifetime = lifetime;
}

DropZoneStatusBarDelegate *DropZoneStatusBarView::delegate() const
{
    return m_delegateLifetime ? m_delegate : nullptr;
}

QToolButton *DropZoneStatusBarView::makeToolbarButton(const QString &symbol, const QString &titleKey)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(24, 20);
    button->setIconSize(QSize(kSymbolSide, kSymbolSide));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QString title = L10n::text(titleKey);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setProperty(symbolProperty, symbol);
    return button;
}

void DropZoneStatusBarView::tint(QToolButton *button, const QColor &color)
{
    button->setProperty(tintProperty, color);
    button->setIcon(QIcon(SymbolIcon::tinted(button->property(symbolProperty).toString(), kSymbolSide, color,
                                             devicePixelRatioF())));
}

QColor DropZoneStatusBarView::tintOf(const QToolButton *button) const
{
    return button->property(tintProperty).value<QColor>();
}

void DropZoneStatusBarView::setCurrentViewMode(int mode)
{
    m_currentViewMode = mode == listMode ? listMode : iconMode;
    updateModeButtons();
}

void DropZoneStatusBarView::updateModeButtons()
{
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    tint(m_listButton, m_currentViewMode == listMode ? accent : secondary);
    tint(m_iconButton, m_currentViewMode == iconMode ? accent : secondary);
    tint(m_cleanupButton, secondary);
}

void DropZoneStatusBarView::setOrphanCount(int count)
{
    m_orphanCount = count;
    m_warningButton->setVisible(count > 0);
}

QColor DropZoneStatusBarView::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

QColor DropZoneStatusBarView::borderColor() const
{
    return separatorLine(palette());
}

void DropZoneStatusBarView::mousePressEvent(QMouseEvent *event)
{
    if (onClick)
        onClick();
    QWidget::mousePressEvent(event);
}

void DropZoneStatusBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    painter.fillRect(QRect(0, 0, width(), 1), borderColor());
}

void DropZoneStatusBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        updateModeButtons();
        tint(m_warningButton, kOrange);
        update();
    }
}
