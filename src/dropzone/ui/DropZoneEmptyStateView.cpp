#include "dropzone/ui/DropZoneEmptyStateView.h"

#include "platform/L10n.h"
#include "platform/SymbolIcon.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kIconSide = 64;
constexpr int kSymbolSide = 48;
} // namespace

DropZoneEmptyStateView::DropZoneEmptyStateView(QWidget *parent) : QWidget(parent)
{
    m_iconView = new QLabel(this);
    m_iconView->setFixedSize(kIconSide, kIconSide);
    m_iconView->setAlignment(Qt::AlignCenter);
    m_iconView->setAccessibleName(L10n::text(QStringLiteral("paneMode.dropZone")));

    m_titleLabel = new QLabel(L10n::text(QStringLiteral("paneMode.dropZone")), this);
    QFont title = m_titleLabel->font();
    title.setPixelSize(17);
    title.setBold(true);
    m_titleLabel->setFont(title);
    m_titleLabel->setAlignment(Qt::AlignCenter);

    m_subtitleLabel = new QLabel(L10n::text(QStringLiteral("dropzone.empty.subtitle")), this);
    QFont subtitle = m_subtitleLabel->font();
    subtitle.setPixelSize(13);
    m_subtitleLabel->setFont(subtitle);
    m_subtitleLabel->setAlignment(Qt::AlignCenter);

    for (QLabel *label : {m_iconView, m_titleLabel, m_subtitleLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyColors();
}

void DropZoneEmptyStateView::applyColors()
{
    QColor tertiary = palette().color(QPalette::Text);
    tertiary.setAlphaF(0.3f);
    QColor secondary = palette().color(QPalette::PlaceholderText);
    m_iconView->setPixmap(SymbolIcon::tinted(QStringLiteral("tray.and.arrow.down"), kSymbolSide, tertiary,
                                             devicePixelRatioF()));
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, secondary);
    m_titleLabel->setPalette(titlePalette);
    QPalette subtitlePalette = m_subtitleLabel->palette();
    subtitlePalette.setColor(QPalette::WindowText, tertiary);
    m_subtitleLabel->setPalette(subtitlePalette);
    update();
}

void DropZoneEmptyStateView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::Base));
}

void DropZoneEmptyStateView::placeContents()
{
    // The symbol sits 30 px above the centre; title and hint follow below it.
    const int centreX = width() / 2;
    const int iconTop = height() / 2 - 30 - kIconSide / 2;
    m_iconView->move(centreX - kIconSide / 2, iconTop);
    m_titleLabel->adjustSize();
    m_titleLabel->move(centreX - m_titleLabel->width() / 2, iconTop + kIconSide + 12);
    m_subtitleLabel->adjustSize();
    m_subtitleLabel->move(centreX - m_subtitleLabel->width() / 2, m_titleLabel->geometry().bottom() + 1 + 6);
}

void DropZoneEmptyStateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContents();
}

void DropZoneEmptyStateView::mousePressEvent(QMouseEvent *event)
{
    if (onClick)
        onClick();
    QWidget::mousePressEvent(event);
}

void DropZoneEmptyStateView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}
