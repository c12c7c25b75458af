#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class PaneHoverCircleButton;
class QDrag;
class QMenu;
class QPropertyAnimation;

// One pane tab in the header's strip: its title, a close button while the pointer is over it,
// a click that selects it, a drag of the tab after the pointer moved more than 4 px, and its
// context menu. It paints one of six looks (drag image, spring-load target, selected in the
// active pane, selected, hovered, plain). It reports everything through callbacks.
class PaneTabPillView : public QWidget
{
    Q_OBJECT
public:
    // What a pill looks like now, the first that applies.
    enum class Look { dragImage, springLoadTarget, selectedActive, selected, hovered, plain };

    explicit PaneTabPillView(QWidget *parent = nullptr);
    ~PaneTabPillView() override;

    std::function<void()> onSelect;
    std::function<void()> onClose;
    // The menu for a secondary click (the caller's menu is deleted after it closes), or null.
    std::function<QMenu *()> contextMenuProvider;
    std::function<void(const QString &tabID)> onDragBegan;
    std::function<void(const QString &tabID)> onDragEnded;
    // Runs the drag (blocking) and answers its result; replaced in tests.
    std::function<Qt::DropAction(QDrag &)> dragRunner;
    std::function<void(QMenu &, const QPoint &globalPos)> menuRunner;

    std::optional<QString> tabID;
    QString sourcePaneID;
    QString dragType;

    void setTitle(const QString &title);
    const QString &title() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setShowsClose(bool shows);
    bool showsClose() const { return m_showsClose; }
    void setPaneActive(bool active);
    bool isPaneActive() const { return m_paneActive; }
    // The caller runs updateAppearance after changing it.
    void setSpringLoadingHighlighted(bool highlighted) { m_springLoadHighlighted = highlighted; }
    bool isSpringLoadingHighlighted() const { return m_springLoadHighlighted; }
    bool isPointerInside() const { return m_pointerInside; }
    void setPointerInside(bool inside);
    // The spring-load pulse: an endless opacity animation, 0.18 s each way.
    void setPulsing(bool pulsing);
    bool isPulsing() const;
    // Whether a drag of this pill is running (its exec has not returned).
    bool isDragging() const { return m_dragging; }
    // A pill taken out of its strip while its drag runs; it deletes itself when the drag ends.
    void park();

    void updateAppearance();
    void updateCloseButtonVisibility();
    Look look() const;
    QColor backgroundColor() const;
    QColor titleColor() const;
    QColor borderColor() const;
    int borderWidth() const { return look() == Look::springLoadTarget ? 1 : 0; }
    PaneHoverCircleButton *closeButton() const { return m_closeButton; }
    QRect closeButtonGeometry() const;
    QPixmap makeDragImage();

    QSize sizeHint() const override { return {130, 20}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void beginDragIfNeeded(const QPoint &windowPos);
    void layoutCloseButton();

    QString m_title;
    bool m_selected = false;
    bool m_showsClose = true;
    bool m_paneActive = true;
    bool m_springLoadHighlighted = false;
    bool m_pointerInside = false;
    bool m_renderingDragImage = false;
    bool m_pressed = false;
    bool m_didStartDrag = false;
    bool m_dragging = false;
    bool m_parked = false;
    QPoint m_mouseDownInWindow;
    PaneHoverCircleButton *m_closeButton = nullptr;
    QPropertyAnimation *m_pulse = nullptr;
};
