#pragma once

#include <QPointer>
#include <QWidget>

class TabBarDropViewDelegate;

// A plain view that takes drags and hands every dragging event to its delegate: the workspace tab
// bar and the content area of a window. Without a delegate it refuses every drag. The owner
// decides which drags it wants (Qt has no per-view type registration).
class TabBarDropView : public QWidget
{
    Q_OBJECT
public:
    explicit TabBarDropView(QWidget *parent = nullptr);

    // The delegate, held weakly through guard (the object whose death ends it).
    void setDropDelegate(TabBarDropViewDelegate *delegate, QObject *guard);
    TabBarDropViewDelegate *dropDelegate() const { return m_guard ? m_delegate : nullptr; }

    // Background painted behind the children; none by default.
    void setBackgroundColor(const QColor &color);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void answer(QDropEvent *event);

    TabBarDropViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    QColor m_background;
};
