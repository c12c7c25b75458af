#pragma once

#include <QScrollArea>

// The strip of columns: scrolls sideways only. A wheel event without sideways movement is
// dropped, so that a vertical wheel over the strip's empty part moves nothing; columns hand
// their sideways scrolling here.
class HorizontalScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit HorizontalScrollView(QWidget *parent = nullptr);

    // Scrolls the strip by one wheel event (also for events handed on by a column).
    void scrollWheel(QWheelEvent *event);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
