#include "preferences/ui/WheelNeedsFocus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

WheelNeedsFocus::WheelNeedsFocus(QObject *parent) : QObject(parent) {}

void WheelNeedsFocus::install(QWidget *page)
{
    auto *filter = new WheelNeedsFocus(page);
    QList<QWidget *> controls;
    for (QComboBox *box : page->findChildren<QComboBox *>())
        controls.append(box);
    for (QAbstractSpinBox *spin : page->findChildren<QAbstractSpinBox *>())
        controls.append(spin);
    for (QAbstractSlider *slider : page->findChildren<QAbstractSlider *>()) {
        // A scroll bar is the page's own way of scrolling.
        if (!slider->inherits("QScrollBar"))
            controls.append(slider);
    }
    for (QWidget *control : controls) {
        // The wheel itself must not give the focus, or the first turn would take it.
        if (control->focusPolicy() == Qt::WheelFocus)
            control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(filter);
    }
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
        return false;
    // Ignored and filtered, the wheel goes on to the parents: the page scrolls.
    event->ignore();
    return true;
}
