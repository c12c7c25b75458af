#pragma once

#include <QToolButton>
#include <functional>

// One dot of the tag row in an item's context menu: a plain button that also reports the
// pointer entering (true) and leaving (false), so the row can swap the dot's image. What the dot
// shows and does when clicked is set by the row. Qt reports crossings whether or not the window
// is the active one, so a menu that never takes the focus still gets them.
class TagQuickPickerHoverButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TagQuickPickerHoverButton(QWidget *parent = nullptr);

    // None at creation; then the button behaves as a plain one.
    std::function<void(bool inside)> hoverChanged;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
