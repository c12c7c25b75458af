#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// The thin handle along the trailing edge of a column (and of the preview column) that makes it
// wider or narrower: pressing it and moving the pointer sets the width to the width at the press
// plus the distance moved, kept within the target's limits, at every move; the release ends the
// drag without changing the width. The pointer is grabbed from press to release (no event loop
// of its own), and the handle shows the left-right resize cursor.
class HorizontalScrollView;

class ResizeHandleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 8;

    // What the handle resizes.
    struct Target
    {
        std::function<int()> currentWidth;
        std::function<void(int width)> setWidth;
        int minimum = 0;
        int maximum = 0;
    };

    explicit ResizeHandleView(QWidget *parent = nullptr);

    void setTarget(Target target) { m_target = std::move(target); }
    bool isDragging() const { return m_dragging; }
    // Places the handle over the trailing kWidth points of its parent.
    void placeAlongTrailingEdge();

    static int clampedWidth(int startWidth, int distance, int minimum, int maximum);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    HorizontalScrollView *stripAround() const;

    QPointer<HorizontalScrollView> m_strip;
    bool m_keepStripEnd = false;
    Target m_target;
    bool m_dragging = false;
    qreal m_startX = 0;
    int m_startWidth = 0;
};
