#pragma once

#include "panetabs/PaneTabDisplayItem.h"
#include "platform/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class Clock;
class PaneHeaderFolderButton;
class PaneHeaderViewDelegate;
class PaneHoverCircleButton;
class PaneTabPillView;
class QAction;
class QDrag;
class QHBoxLayout;
class QMenu;
class QMimeData;
class QScrollArea;

// The bar at the top of a pane. With one tab it shows the folder button (icon and name of the
// shown folder; a click opens the folder's ancestors as a menu); with two or more tabs, or while
// another pane's tab is dragged over it, a scrolling strip of tab pills takes its place. An
// add-tab button sits at the right while the pane has fewer than five tabs. It takes pane-tab
// drags (reorder, or a tab from another pane) and spring-loads a pill during a file drag. It
// keeps no model: the pane pushes state in and hears every action through its delegate.
class PaneHeaderView : public QWidget
{
    Q_OBJECT
public:
    using TabDisplayItem = PaneTabDisplayItem;

    static constexpr int minTabWidth = 130;
    static constexpr int maxPaneTabs = 5;
    static constexpr int tabSpacing = 2;
    static constexpr int tabModeHorizontalInset = 4;
    static constexpr int nonTabModeHorizontalInset = 8;
    static constexpr int tabModeGapToAddButton = 4;
    static constexpr int nonTabModeGapToAddButton = 6;
    static constexpr int paneTabSpringLoadDelayMs = 450;
    static constexpr int hierarchyMenuClickGuardMs = 200;
    static inline const QString placeholderTabID = QStringLiteral("__pane-tab-placeholder__");

    // scheduler and clock default to the system's (the clock to the steady one).
    explicit PaneHeaderView(QWidget *parent = nullptr, Scheduler *scheduler = nullptr, Clock *clock = nullptr);
    ~PaneHeaderView() override;

    void setDelegate(PaneHeaderViewDelegate *delegate) { m_delegate = delegate; }
    void setPaneDragSourceID(const QString &id) { m_paneDragSourceID = id; }
    const QString &paneDragSourceID() const { return m_paneDragSourceID; }
    void setShowsBottomBorder(bool shows);
    bool showsBottomBorder() const { return m_showsBottomBorder; }

    // The folder the button names; titleOverride replaces the folder's name (drop zone).
    void updateFolderButton(const QUrl &folder, const std::optional<QString> &titleOverride);
    const QUrl &folder() const { return m_currentURL; }
    const std::optional<QString> &folderTitleOverride() const { return m_titleOverride; }
    void applyHierarchyNavigationEnabled(bool enabled);
    bool isHierarchyNavigationEnabled() const { return m_hierarchyNavigationEnabled; }
    void setIsActivePane(bool active);
    bool isActivePane() const { return m_isActivePane; }

    void updateTabs(const QList<TabDisplayItem> &items, const std::optional<QString> &selectedID);
    const QList<TabDisplayItem> &tabItems() const { return m_tabItems; }
    const std::optional<QString> &selectedTabID() const { return m_selectedTabID; }
    bool isTabMode() const { return m_tabItems.size() >= 2 || m_forceTabModeForExternalDrag; }

    // Menus block while they show; a replacement runs them in tests. It answers the chosen action.
    std::function<QAction *(QMenu &, const QPoint &globalPos)> menuRunner;
    // How pills run their drags (blocking); a replacement runs them in tests.
    std::function<Qt::DropAction(QDrag &)> pillDragRunner;

    QMenu *makeHierarchyMenu(const QUrl &folder);
    void showHierarchyMenu(QWidget *anchor);
    bool isShowingHierarchyMenu() const { return m_showingHierarchyMenu; }

    // The insertion index into the tab items for a point in header coordinates.
    int dropIndex(const QPoint &headerPos) const;
    std::optional<int> dropTargetIndex() const { return m_dropTargetIndex; }
    const std::optional<QString> &hiddenDuringDragTabID() const { return m_hiddenDuringDragTabID; }
    bool isForcedIntoTabModeByDrag() const { return m_forceTabModeForExternalDrag; }
    const std::optional<QString> &pendingSpringLoadTabID() const { return m_pendingSpringLoadTabID; }
    const std::optional<QString> &highlightedSpringLoadTabID() const { return m_highlightedSpringLoadTabID; }

    // The parts, for the pane and for tests.
    PaneHeaderFolderButton *folderButton() const { return m_folderButton; }
    PaneHoverCircleButton *addTabButton() const { return m_addTabButton; }
    QScrollArea *tabsScrollArea() const { return m_tabsScrollArea; }
    QWidget *tabStrip() const { return m_tabStrip; }
    QList<PaneTabPillView *> pills() const;
    // Whether the strip shows a drop marker, and before how many pills.
    std::optional<int> dropMarkerPosition() const;
    bool isLeftFadeVisible() const;
    bool isRightFadeVisible() const;
    QColor fadeBaseColor() const;
    QColor backgroundColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Payload
    {
        QString sourcePaneID;
        QString tabID;
    };

    void setupSubviews();
    void layoutSubviews();
    void updateTabModeVisibility();
    void rebuildTabStrip();
    void updateTabWidths();
    void scheduleTabStripRefresh();
    void scrollSelectedTabToVisible();
    void updateFadeVisibility();
    void resetHoverStates();
    QList<TabDisplayItem> effectiveTabItems() const;
    std::optional<int> displayedDropIndex(int shownCount) const;
    bool isEmptyHeaderPoint(const QPoint &pos) const;
    void runMenu(QMenu *menu, const QPoint &globalPos);

    std::optional<Payload> paneTabDragPayload(const QMimeData *data) const;
    Qt::DropAction judgeDrag(const QMimeData *data, const QPoint &pos);
    void beginInternalTabDrag(const QString &tabID);
    void endInternalTabDrag(const QString &tabID);
    void beginExternalTabDrag();
    void clearExternalDrag();
    void updateSpringLoadTarget(const QPoint &pos);
    std::optional<QString> tabIDAtPoint(const QPoint &headerPos) const;
    void applySpringLoadHighlight(const std::optional<QString> &tabID, bool force);
    void cancelSpringLoad();

    Scheduler &m_scheduler;
    Clock &m_clock;
    PaneHeaderViewDelegate *m_delegate = nullptr;

    PaneHeaderFolderButton *m_folderButton = nullptr;
    QScrollArea *m_tabsScrollArea = nullptr;
    QWidget *m_tabStrip = nullptr;
    QHBoxLayout *m_tabLayout = nullptr;
    QWidget *m_leftFade = nullptr;
    QWidget *m_rightFade = nullptr;
    PaneHoverCircleButton *m_addTabButton = nullptr;
    QWidget *m_border = nullptr;
    QList<QPointer<QWidget>> m_stripViews; // pills and the drop marker, in order

    QUrl m_currentURL;
    std::optional<QString> m_titleOverride;
    QList<TabDisplayItem> m_tabItems;
    std::optional<QString> m_selectedTabID;
    bool m_hierarchyNavigationEnabled = true;
    bool m_isActivePane = false;
    bool m_showsBottomBorder = true;
    QString m_paneDragSourceID;
    int m_tabWidth = minTabWidth;

    std::optional<QString> m_hiddenDuringDragTabID;
    std::optional<int> m_dropTargetIndex;
    bool m_forceTabModeForExternalDrag = false;
    std::optional<QString> m_pendingSpringLoadTabID;
    std::optional<QString> m_highlightedSpringLoadTabID;
    Scheduler::TimerId m_springLoadTimer = 0;

    bool m_showingHierarchyMenu = false;
    QDateTime m_suppressTabSelectionUntil;
};
