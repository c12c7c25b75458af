#pragma once

#include <QMenuBar>

// The window's menu bar. Left by Escape from a menu it opened by the keys (or entered by F10),
// the bar keeps the keys with one title active, where the arrows, Return and a second Escape go
// on. The Fusion style draws a title highlighted only while its menu is open, so the active
// title is drawn as that one while the bar holds the keys: the person sees where they are.
class HighlightingMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit HighlightingMenuBar(QWidget *parent = nullptr);

signals:
    // A mouse button was pressed elsewhere in the bar's window while the bar holds the keys.
    void pressedElsewhere();

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    // While the bar holds the keys it watches the presses made in its window.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
