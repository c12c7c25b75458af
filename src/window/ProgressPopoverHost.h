#pragma once

#include <QFrame>
#include <QPointer>

class ProgressPopoverViewController;

// The progress popover of a main window: a transient popup below its anchor (the toolbar's
// progress item) holding one ProgressPopoverViewController, which it owns. It closes by itself
// on a click elsewhere; a click on the anchor only closes it, so that click does not open a new
// one at once. It follows the content's preferred size while it is open, and is deleted once it
// closes.
class ProgressPopoverHost : public QFrame
{
    Q_OBJECT
public:
    // Takes ownership of content.
    explicit ProgressPopoverHost(ProgressPopoverViewController *content, QWidget *parent = nullptr);

    ProgressPopoverViewController *contentViewController() const;
    QWidget *anchor() const { return m_anchor; }

    // Shows the popover below the anchor's bounds, centred on it and kept on the anchor's screen.
    void showBelow(QWidget *anchor);
    bool isShown() const { return isVisible(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeBelowAnchor();

    QPointer<ProgressPopoverViewController> m_content;
    QPointer<QWidget> m_anchor;
};
