#include "platform/ui/BusyIndicator.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
} // namespace

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyIndicator::startAnimation()
{
    if (m_animating)
        return;
    m_animating = true;
    m_timer->start();
    update();
}

void BusyIndicator::stopAnimation()
{
    if (!m_animating)
        return;
    m_animating = false;
    m_timer->stop();
    update();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    if (!m_animating)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor ink = palette().color(QPalette::WindowText);
    QPen pen;
    pen.setWidthF(side / 9.0);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke of the current step is the brightest; the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        ink.setAlphaF(float(1.0 - age / qreal(kSpokes) * 0.85));
        pen.setColor(ink);
        painter.setPen(pen);
        const qreal angle = 2 * M_PI * i / kSpokes;
        const qreal inner = side * 0.22, outer = side * 0.45;
        painter.drawLine(QPointF(std::sin(angle) * inner, -std::cos(angle) * inner),
                         QPointF(std::sin(angle) * outer, -std::cos(angle) * outer));
    }
}
