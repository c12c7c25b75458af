#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <functional>

class PaneHoverCircleButton;
class QPropertyAnimation;
class QWidget;

// What the pane-tab pills and the workspace-tab pills share: their title font, the close button
// at their leading edge, the centred title clear of it, and the pulse of a spring-loading pill.
class PillChrome
{
public:
    static constexpr int closeSide = 14;
    static constexpr int closeLeading = 8;
    static constexpr int titleGapAfterClose = 6;
    static constexpr int titleTrailing = 12;
    // Where the title starts when the close button has its place.
    static constexpr int titleLeadingAfterClose = closeLeading + closeSide + titleGapAfterClose;
    // How far a press moves before it drags the pill.
    static constexpr int dragThreshold = 4;

    // The pill's title font: 12 pixels, medium weight.
    static void applyTitleFont(QWidget &pill);

    // The close button, titled text for tool tips and screen readers; clicking it runs onClose.
    static PaneHoverCircleButton *makeCloseButton(QWidget &pill, const QString &text, std::function<void()> onClose);
    // Its place in a pill of that height.
    static QRect closeButtonGeometry(int pillHeight);

    // The title elided to fit between left and the trailing margin, centred in the pill as far
    // as that room allows.
    struct PlacedTitle
    {
        QString text;
        int x = 0;
        int width = 0;
    };
    static PlacedTitle placeTitle(const QFontMetrics &metrics, const QString &title, int pillWidth, int left);

    // The pill fading to 0.45 and back, 0.18 s each way, until stopPulse; the pill owns the
    // animation.
    static QPropertyAnimation *startPulse(QWidget &pill);
    // Ends the pulse (none: nothing to do) and clears it.
    static void stopPulse(QWidget &pill, QPropertyAnimation *&pulse);
};
