#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class DropZoneStatusBarDelegate;
class QToolButton;

// The bar at the bottom of a pane that shows the drop zone, where the path bar is otherwise:
// the list and icon layout toggles on the left, and on the right the warning triangle (shown
// only while some items have lost the folder they came from) and the clean-up gear. It holds no
// drop-zone data: the pane sets the layout and the orphan count and receives the clicks. The
// pane gives it its height (24 px).
class DropZoneStatusBarView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int listMode = 0;
    static constexpr int iconMode = 1;

    explicit DropZoneStatusBarView(QWidget *parent = nullptr);

    // Held weakly: lifetime is an object that dies with the delegate.
    void setDelegate(DropZoneStatusBarDelegate *delegate, QObject *lifetime);
    // Runs on every press on the bar itself (not on its buttons).
    std::function<void()> onClick;

    int currentViewMode() const { return m_currentViewMode; }
    void setCurrentViewMode(int mode);
    // Tints the layout toggles: the accent colour for the current layout.
    void updateModeButtons();
    int orphanCount() const { return m_orphanCount; }
    // Shows the warning triangle exactly when count is above 0.
    void setOrphanCount(int count);

    QToolButton *listButton() const { return m_listButton; }
    QToolButton *iconButton() const { return m_iconButton; }
    QToolButton *warningButton() const { return m_warningButton; }
    QToolButton *cleanupButton() const { return m_cleanupButton; }
    QColor tintOf(const QToolButton *button) const;
    QColor backgroundColor() const;
    QColor borderColor() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *makeToolbarButton(const QString &symbol, const QString &titleKey);
    void tint(QToolButton *button, const QColor &color);
    DropZoneStatusBarDelegate *delegate() const;

    DropZoneStatusBarDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateLifetime;
    QToolButton *m_listButton = nullptr;
    QToolButton *m_iconButton = nullptr;
    QToolButton *m_cleanupButton = nullptr;
    QToolButton *m_warningButton = nullptr;
    int m_currentViewMode = iconMode;
    int m_orphanCount = 0;
};
