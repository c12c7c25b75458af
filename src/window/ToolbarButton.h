#pragma once

#include <QToolButton>

// A button of the window's toolbar. It takes the keys by Tab only, never by a click (a click on
// the toolbar leaves them in the view), and Space or Return acts on it, as on a push button.
class ToolbarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
