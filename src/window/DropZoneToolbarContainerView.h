#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QAction;
class QToolBar;

// The drop-zone count bubble: red, 14 high, its text white. Clicks pass through it to whatever
// lies below.
class DropZoneToolbarBadgeBubbleView : public QWidget
{
    Q_OBJECT
public:
    explicit DropZoneToolbarBadgeBubbleView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The view of the toolbar's view-mode item. It holds the view-mode control and keeps the
// drop-zone count bubble at its top-right corner. The bubble is a child of the window, not of
// the toolbar, so it can stand out over the toolbar's edge; the container places it once per
// turn of the main queue however many changes of the window come in that turn, and hides it
// whenever the item is not in sight (no count, window hidden or minimised, toolbar hidden or
// being customised, item in the toolbar's overflow).
class DropZoneToolbarContainerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int badgeHeight = 14;
    static constexpr int badgeMinimumWidth = 16;

    explicit DropZoneToolbarContainerView(QWidget *parent = nullptr);
    ~DropZoneToolbarContainerView() override;

    // The toolbar item (action) whose view this is and the window that owns the toolbar.
    void setToolbarItem(QToolBar *toolbar, QAction *item);
    void setOwnerWindow(QWidget *window);

    int badgeCount() const { return m_badgeCount; }
    void setBadgeCount(int count);
    void scheduleBadgeLayout();
    void layoutBadge();

    DropZoneToolbarBadgeBubbleView *badge() const { return m_badge; }
    QLabel *badgeLabel() const { return m_label; }
    bool isBadgeLayoutScheduled() const { return m_layoutScheduled; }
    // The bubble's text for a count: the number up to 99, then "99+".
    static QString badgeText(int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool shouldShowBadge() const;
    void hideBadge();
    void watchWindow(QWidget *window);

    QPointer<QToolBar> m_toolbar;
    QPointer<QAction> m_toolbarItem;
    QPointer<QWidget> m_ownerWindow;
    QPointer<QWidget> m_watchedWindow;
    int m_badgeCount = 0;
    QPointer<DropZoneToolbarBadgeBubbleView> m_badge;
    QLabel *m_label;
    bool m_layoutScheduled = false;
};
