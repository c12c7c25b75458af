#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class PaneHoverCircleButton;
class QDrag;
class QMenu;
class QPropertyAnimation;

// One workspace tab in the window's tab strip: a pill with a centred title, a close button while
// the pointer is over it (when the window has more than one tab) and an accent line along the top
// of the selected pill. A press that moves more than 4 px drags the tab; a click selects it, a
// double-click selects it and asks for a new name, a click within 3 px of the close button closes
// it. Everything is reported through the callbacks; the pill keeps no tab state beyond what its
// strip copies into it. The owner changes the flags and then runs the matching update.
class TabPillView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *springLoadPulseKey = "workspaceTab.springLoadPulse";

    explicit TabPillView(QWidget *parent = nullptr);
    ~TabPillView() override;

    std::optional<QUuid> tabID;
    // The drag type under which a drag writes the tab id.
    QString dragType = QStringLiteral("text/plain");
    // The menu for a secondary click (deleted after it closes), or null.
    std::function<QMenu *()> contextMenuProvider;
    std::function<void()> onSelect;
    std::function<void()> onRename;
    std::function<void()> onClose;
    std::function<void()> onHoverChanged;
    std::function<void(const QUuid &)> onDragBegan;
    std::function<void(const QUuid &, const QPoint &screenPoint)> onDragEnded;
    // Runs the drag (blocking) and answers where it ended, in screen coordinates; replaced in tests.
    std::function<QPoint(QDrag &)> dragRunner;
    std::function<void(QMenu &, const QPoint &globalPos)> menuRunner;

    QString title;
    bool isSelected = false;
    bool isSpringLoadingHighlighted = false;
    bool showsClose = true;
    bool isPointerInside() const { return m_pointerInside; }

    void updateAppearance();
    void updateSpringLoadPulse();
    void updateCloseButtonVisibility();
    bool hasSpringLoadPulse() const { return m_pulse != nullptr; }
    QPixmap makeDragImage();

    // What the pill paints now.
    QColor backgroundColor() const { return m_background; }
    QColor borderColor() const { return m_border; }
    int borderWidth() const { return m_borderWidth; }
    QColor titleColor() const { return m_titleColor; }
    bool isTopAccentShown() const { return m_topAccentShown; }
    PaneHoverCircleButton *closeButton() const { return m_closeButton; }
    QRect closeButtonGeometry() const;

    // No intrinsic width; the height of the title or close button plus 10.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setPointerInside(bool inside);
    void syncPointerInside();
    bool beginDragIfNeeded(const QPoint &windowPos);
    void press(const QPoint &windowPos, const QPoint &globalPos, quint64 timestamp);

    bool m_pointerInside = false;
    bool m_pressed = false;
    bool m_didStartDrag = false;
    int m_clickCount = 0;
    QPoint m_mouseDownLocationInWindow;
    PaneHoverCircleButton *m_closeButton = nullptr;
    QPropertyAnimation *m_pulse = nullptr;
    QColor m_background;
    QColor m_border;
    int m_borderWidth = 0;
    QColor m_titleColor;
    QColor m_topAccentColor;
    bool m_topAccentShown = false;
};
