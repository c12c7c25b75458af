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

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};
