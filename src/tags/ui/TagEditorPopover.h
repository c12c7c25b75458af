#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>

class TagEditorPopoverViewController;

// The pop-up window of the tag editor: it shows its controller next to an anchor rectangle of an
// anchor widget, on the preferred side when it fits there, and grows with the controller's
// preferred size. A click outside closes it, as a pop-up does; it owns its controller.
class TagEditorPopover : public QFrame
{
    Q_OBJECT
public:
    explicit TagEditorPopover(TagEditorPopoverViewController *controller, QWidget *parent = nullptr);

    TagEditorPopoverViewController *controller() const { return m_controller; }

    // anchorRect is in anchorView's coordinates; edge is the side of it the popover goes to.
    void showRelativeTo(const QRect &anchorRect, QWidget *anchorView, Qt::Edge edge);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place(const QSize &size);

    TagEditorPopoverViewController *m_controller;
    QRect m_globalAnchor;
    Qt::Edge m_edge = Qt::BottomEdge;
};
