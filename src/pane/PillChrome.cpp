#include "pane/PillChrome.h"

#include "pane/PaneChromeColors.h"
#include "pane/PaneHoverCircleButton.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int pulseHalfPeriodMs = 180;

} // namespace

void PillChrome::applyTitleFont(QWidget &pill)
{
    QFont font = pill.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    pill.setFont(font);
}

PaneHoverCircleButton *PillChrome::makeCloseButton(QWidget &pill, const QString &text, std::function<void()> onClose)
{
    auto *button = new PaneHoverCircleButton(&pill);
    button->setSymbol(QStringLiteral("xmark"), 9);
    button->setSymbolVerticalOffset(-0.5);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setHoverFillAlpha(0.1);
    button->setContentTint([](const QPalette &palette) { return PaneChromeColors::label(palette); });
    QObject::connect(button, &QAbstractButton::clicked, &pill, std::move(onClose));
    return button;
}

QRect PillChrome::closeButtonGeometry(int pillHeight)
{
    return {closeLeading, (pillHeight - closeSide) / 2, closeSide, closeSide};
}

PillChrome::PlacedTitle PillChrome::placeTitle(const QFontMetrics &metrics, const QString &title, int pillWidth,
                                               int left)
{
    const int available = std::max(0, pillWidth - left - titleTrailing);
    PlacedTitle placed;
    placed.text = metrics.elidedText(title, Qt::ElideRight, available);
    placed.width = metrics.horizontalAdvance(placed.text);
    placed.x = std::clamp((pillWidth - placed.width) / 2, left, std::max(left, pillWidth - titleTrailing - placed.width));
    return placed;
}

QPropertyAnimation *PillChrome::startPulse(QWidget &pill)
{
    auto *effect = new QGraphicsOpacityEffect(&pill);
    effect->setOpacity(1.0);
    pill.setGraphicsEffect(effect);
    auto *pulse = new QPropertyAnimation(effect, "opacity", &pill);
    pulse->setDuration(2 * pulseHalfPeriodMs);
    pulse->setKeyValueAt(0.0, 1.0);
    pulse->setKeyValueAt(0.5, 0.45);
    pulse->setKeyValueAt(1.0, 1.0);
    pulse->setLoopCount(-1);
    pulse->start();
    return pulse;
}

void PillChrome::stopPulse(QWidget &pill, QPropertyAnimation *&pulse)
{
    if (!pulse)
        return;
    pulse->stop();
    delete pulse;
    pulse = nullptr;
    pill.setGraphicsEffect(nullptr);
}
