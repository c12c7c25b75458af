#include "model/ui/AppearanceLayerView.h"

#include <QEvent>
#include <QPainter>

AppearanceLayerView::AppearanceLayerView(QWidget *parent)
    : QWidget(parent)
{
}

void AppearanceLayerView::setWantsLayer(bool wants)
{
    m_hasLayer = wants;
    if (!wants) {
        m_layerBackground.reset();
        m_layerBorder.reset();
    }
    update();
}

void AppearanceLayerView::setLayerBorderWidth(double width)
{
    m_layerBorderWidth = width;
    update();
}

QColor AppearanceLayerView::resolvedColor(const QWidget &view, const DynamicColor &color)
{
    return color.resolved(view.palette());
}

void AppearanceLayerView::updateAppearanceColors()
{
    if (appearanceBackgroundColor && m_hasLayer)
        m_layerBackground = resolvedColor(*this, *appearanceBackgroundColor);
    if (appearanceBorderColor && m_hasLayer)
        m_layerBorder = resolvedColor(*this, *appearanceBorderColor);
    if (onAppearanceChanged)
        onAppearanceChanged();
    update();
}

void AppearanceLayerView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearanceColors();
}

bool AppearanceLayerView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        updateAppearanceColors();
    return handled;
}

void AppearanceLayerView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_hasLayer)
        return;
    QPainter painter(this);
    if (m_layerBackground)
        painter.fillRect(rect(), *m_layerBackground);
    if (m_layerBorder && m_layerBorderWidth > 0) {
        QPen pen(*m_layerBorder);
        pen.setWidthF(m_layerBorderWidth);
        painter.setPen(pen);
        const double inset = m_layerBorderWidth / 2;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}
