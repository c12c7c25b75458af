#pragma once

#include <QObject>

class QWidget;

// Lets a scrolling page keep the mouse wheel: its combo boxes, spin boxes and sliders take the
// wheel only once they have the keyboard focus (a click or Tab), so scrolling the page past them
// never changes a setting. The wheel over an unfocused control scrolls the page instead.
class WheelNeedsFocus : public QObject
{
    Q_OBJECT

public:
    // Applies to every such control inside page now; the filter is a child of page.
    static void install(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelNeedsFocus(QObject *parent);
};
