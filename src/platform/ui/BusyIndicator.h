#pragma once

#include <QWidget>

class QTimer;

// A small spinning indicator of work in flight: twelve spokes whose brightness runs round while
// it is animating. It draws nothing while stopped, but keeps its place in a layout, so nothing
// beside it moves when it starts or stops.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    bool m_animating = false;
    int m_step = 0;
};
