#include "pane/PaneHeaderView.h"

#include "browser/FileSystemRoot.h"
#include "browser/UrlHelpers.h"
#include "fileops/DropImportPasteboard.h"
#include "pane/PaneChromeColors.h"
#include "pane/PaneHeaderFolderButton.h"
#include "pane/PaneHeaderViewDelegate.h"
#include "pane/PaneHoverCircleButton.h"
#include "pane/PaneTabPillView.h"
#include "panetabs/PaneTabDragPayload.h"
#include "platform/Clock.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/SteadyClock.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

namespace {

constexpr int addButtonSide = 24;
constexpr int edgeInset = 8;
constexpr int bottomBand = 3;
constexpr int fadeWidth = 16;
constexpr int pillHeight = 20;
constexpr int folderIconSide = 14;

// A fade over one edge of the strip: the header's background running out into transparency,
// so a strip that continues past the edge shows it.
class StripFade : public QWidget
{
public:
    StripFade(bool opaqueOnLeft, QWidget *parent)
        : QWidget(parent)
        , m_opaqueOnLeft(opaqueOnLeft)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor base = PaneChromeColors::controlBackground(palette());
        QColor clear = base;
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, m_opaqueOnLeft ? base : clear);
        gradient.setColorAt(1, m_opaqueOnLeft ? clear : base);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_opaqueOnLeft;
};

// Where a dragged tab would land: a short accent bar between the pills.
class DropMarker : public QWidget
{
public:
    explicit DropMarker(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(2, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PaneChromeColors::accent(palette(), 0.92));
        painter.drawRoundedRect(QRectF(rect()), 1, 1);
    }
};

QIcon folderIcon(const QUrl &url)
{
    return FileIconProvider::iconForPath(FilePath::fromUrl(url));
}

QDateTime distantPast()
{
    return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
}

} // namespace

PaneHeaderView::PaneHeaderView(QWidget *parent, Scheduler *scheduler, Clock *clock)
    : QWidget(parent)
    , menuRunner([](QMenu &menu, const QPoint &pos) { return menu.exec(pos); })
    , m_scheduler(scheduler ? *scheduler : Scheduler::system())
    , m_clock(clock ? *clock : static_cast<Clock &>(SteadyClock::shared()))
    , m_suppressTabSelectionUntil(distantPast())
{
    setupSubviews();
}

PaneHeaderView::~PaneHeaderView()
{
    if (m_springLoadTimer)
        m_scheduler.cancel(m_springLoadTimer);
}

void PaneHeaderView::setupSubviews()
{
    setAutoFillBackground(false);
    setAcceptDrops(true);

    m_border = new QWidget(this);
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_border->hide(); // painted by the header itself

    m_folderButton = new PaneHeaderFolderButton(this);
    connect(m_folderButton, &QAbstractButton::clicked, this, [this] { showHierarchyMenu(m_folderButton); });
    QPointer<PaneHeaderView> self(this);
    m_folderButton->contextMenuProvider = [self]() -> QMenu * {
        if (!self || self->isTabMode() || !self->m_selectedTabID || !self->m_delegate)
            return nullptr;
        return self->m_delegate->paneHeaderMenuForTab(*self->m_selectedTabID);
    };
    m_folderButton->menuRunner = [self](QMenu &menu, const QPoint &pos) {
        if (self)
            self->menuRunner(menu, pos);
    };

    m_tabsScrollArea = new QScrollArea(this);
    m_tabsScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabsScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabsScrollArea->setFrameShape(QFrame::NoFrame);
    // It draws no focus mark: a click on a pill leaves the keys to the views (the pane it activates
    // takes them along).
    m_tabsScrollArea->setFocusPolicy(Qt::NoFocus);
    m_tabsScrollArea->setWidgetResizable(false);
    m_tabsScrollArea->viewport()->setAutoFillBackground(false);
    m_tabsScrollArea->setAcceptDrops(false);
    m_tabStrip = new QWidget;
    m_tabStrip->setAutoFillBackground(false);
    m_tabLayout = new QHBoxLayout(m_tabStrip);
    m_tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabLayout->setSpacing(tabSpacing);
    m_tabLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabsScrollArea->setWidget(m_tabStrip);
    m_tabStrip->setAutoFillBackground(false); // setWidget turned it on; the header paints
    m_tabsScrollArea->setAutoFillBackground(false);
    m_tabsScrollArea->hide();
    connect(m_tabsScrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { resetHoverStates(); });

    m_leftFade = new StripFade(true, this);
    m_rightFade = new StripFade(false, this);
    m_leftFade->hide();
    m_rightFade->hide();

    m_addTabButton = new PaneHoverCircleButton(this);
    m_addTabButton->setSymbol(QStringLiteral("plus"), 14);
    m_addTabButton->setHoverFillAlpha(0.1);
    m_addTabButton->setToolTip(L10n::text(QStringLiteral("paneTab.add")));
    m_addTabButton->setAccessibleName(L10n::text(QStringLiteral("paneTab.add")));
    m_addTabButton->hide();
    connect(m_addTabButton, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->paneHeaderDidRequestNewTab();
    });
}

// Geometry.

void PaneHeaderView::layoutSubviews()
{
    const bool tabMode = isTabMode();
    const int inset = tabMode ? tabModeHorizontalInset : nonTabModeHorizontalInset;
    const int gap = tabMode ? tabModeGapToAddButton : nonTabModeGapToAddButton;
    const int band = std::max(0, height() - bottomBand);
    const int centreY = band / 2;

    const QRect add(width() - edgeInset - addButtonSide, centreY - addButtonSide / 2, addButtonSide, addButtonSide);
    m_addTabButton->setGeometry(add);

    // With five tabs the add button goes and the strip runs to the inset from the right edge.
    const int stripRight = m_tabItems.size() > 4 ? width() - inset : add.left() - gap;
    const QRect strip(inset, 0, std::max(0, stripRight - inset), band);
    m_tabsScrollArea->setGeometry(strip);
    m_tabStrip->setFixedHeight(strip.height());
    m_leftFade->setGeometry(strip.left(), strip.top(), fadeWidth, strip.height());
    m_rightFade->setGeometry(strip.right() + 1 - fadeWidth, strip.top(), fadeWidth, strip.height());

    const int folderMaxRight = add.left() - gap;
    const int folderWidth = std::min(m_folderButton->sizeHint().width(), std::max(0, folderMaxRight - inset));
    m_folderButton->setGeometry(inset, centreY - pillHeight / 2, folderWidth, pillHeight);
}

void PaneHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
    if (isTabMode()) {
        updateTabWidths();
        scrollSelectedTabToVisible();
    }
    updateFadeVisibility();
}

// Appearance.

QColor PaneHeaderView::backgroundColor() const
{
    return PaneChromeColors::controlBackground(palette());
}

QColor PaneHeaderView::borderColor() const
{
    return PaneChromeColors::separatorLine(palette());
}

QColor PaneHeaderView::fadeBaseColor() const
{
    return PaneChromeColors::controlBackground(m_leftFade->palette());
}

void PaneHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    if (m_showsBottomBorder)
        painter.fillRect(QRect(0, height() - 1, width(), 1), borderColor());
}

void PaneHeaderView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
        m_leftFade->update();
        m_rightFade->update();
    }
}

void PaneHeaderView::setShowsBottomBorder(bool shows)
{
    m_showsBottomBorder = shows;
    update();
}

// Folder button and hierarchy menu.

void PaneHeaderView::updateFolderButton(const QUrl &folder, const std::optional<QString> &titleOverride)
{
    m_currentURL = folder;
    m_titleOverride = titleOverride;
    m_folderButton->setText(titleOverride.value_or(urlDisplayName(folder)));
    m_folderButton->setToolTip(FilePath::displayText(FilePath::fromUrl(folder)));
    m_folderButton->setFolderIcon(folderIcon(folder));
    if (!isTabMode())
        m_folderButton->setEmphasized(m_hierarchyNavigationEnabled);
    layoutSubviews();
}

void PaneHeaderView::applyHierarchyNavigationEnabled(bool enabled)
{
    m_hierarchyNavigationEnabled = enabled;
    m_folderButton->setEnabled(enabled);
    m_folderButton->setEmphasized(enabled);
    m_addTabButton->setEnabled(true);
}

void PaneHeaderView::setIsActivePane(bool active)
{
    if (active == m_isActivePane)
        return;
    m_isActivePane = active;
    for (PaneTabPillView *pill : pills())
        pill->setPaneActive(active);
}

QMenu *PaneHeaderView::makeHierarchyMenu(const QUrl &folder)
{
    auto *menu = new QMenu(this);
    QByteArray path = FilePath::standardized(FilePath::fromUrl(folder));
    while (true) {
        const QUrl url = FilePath::toUrl(path);
        QAction *action = menu->addAction(folderIcon(url), urlDisplayName(url));
        action->setData(url);
        if (path == fileSystemRootPath() || path.isEmpty())
            break;
        path = FilePath::parent(path);
    }
    return menu;
}

void PaneHeaderView::showHierarchyMenu(QWidget *anchor)
{
    if (m_currentURL.isEmpty())
        return;
    m_showingHierarchyMenu = true;
    QPointer<PaneHeaderView> self(this);
    QMenu *menu = makeHierarchyMenu(m_currentURL);
    QAction *chosen = menuRunner(*menu, anchor->mapToGlobal(QPoint(0, anchor->height() + 2)));
    const QVariant data = chosen ? chosen->data() : QVariant();
    menu->deleteLater();
    if (!self)
        return;
    m_showingHierarchyMenu = false;
    m_suppressTabSelectionUntil = m_clock.now().addMSecs(hierarchyMenuClickGuardMs);
    if (data.canConvert<QUrl>() && data.toUrl().isValid() && m_delegate)
        m_delegate->paneHeaderDidChooseHierarchyURL(data.toUrl());
    MainQueue::async(this, [this] {
        if (isTabMode())
            updateTabWidths();
    });
}

// Mouse on the header itself.

bool PaneHeaderView::isEmptyHeaderPoint(const QPoint &pos) const
{
    if (m_folderButton->isVisible() && m_folderButton->geometry().contains(pos))
        return false;
    if (!m_addTabButton->isHidden() && m_addTabButton->geometry().contains(pos))
        return false;
    return true;
}

void PaneHeaderView::mousePressEvent(QMouseEvent *event)
{
    // A click on the background goes on to the pane, which becomes active.
    event->ignore();
}

void PaneHeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!isTabMode() && event->button() == Qt::LeftButton && isEmptyHeaderPoint(event->position().toPoint())) {
        if (m_delegate)
            m_delegate->paneHeaderDidRequestNewTab();
        event->accept();
        return;
    }
    event->ignore();
}

void PaneHeaderView::contextMenuEvent(QContextMenuEvent *event)
{
    if (isTabMode() || !isEmptyHeaderPoint(event->pos()) || !m_selectedTabID || !m_delegate) {
        event->ignore();
        return;
    }
    event->accept();
    runMenu(m_delegate->paneHeaderMenuForTab(*m_selectedTabID), event->globalPos());
}

void PaneHeaderView::runMenu(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return;
    menuRunner(*menu, globalPos);
    menu->deleteLater();
}

// Mode switching and the strip.

void PaneHeaderView::updateTabs(const QList<TabDisplayItem> &items, const std::optional<QString> &selectedID)
{
    m_tabItems = items;
    const bool known = selectedID && std::any_of(items.begin(), items.end(), [&](const TabDisplayItem &item) {
        return item.id == *selectedID;
    });
    m_selectedTabID = known ? selectedID : (items.isEmpty() ? std::nullopt : std::optional(items.first().id));
    updateTabModeVisibility();
}

void PaneHeaderView::updateTabModeVisibility()
{
    const bool tabMode = isTabMode();
    if (!tabMode)
        cancelSpringLoad();
    layoutSubviews();
    m_folderButton->setVisible(!tabMode);
    m_tabsScrollArea->setVisible(tabMode);
    const qsizetype n = m_tabItems.size();
    m_addTabButton->setVisible(n < maxPaneTabs);
    m_addTabButton->setEnabled(n < maxPaneTabs);
    if (tabMode) {
        rebuildTabStrip();
        updateTabWidths();
        scheduleTabStripRefresh();
    }
    updateFadeVisibility();
}

QList<PaneHeaderView::TabDisplayItem> PaneHeaderView::effectiveTabItems() const
{
    if (m_tabItems.isEmpty() && m_forceTabModeForExternalDrag && !m_currentURL.isEmpty())
        return {TabDisplayItem{placeholderTabID, urlDisplayName(m_currentURL),
                               FilePath::displayText(FilePath::fromUrl(m_currentURL))}};
    return m_tabItems;
}

std::optional<int> PaneHeaderView::displayedDropIndex(int shownCount) const
{
    if (!m_dropTargetIndex)
        return std::nullopt;
    int count = 0;
    for (int i = 0; i < m_tabItems.size(); ++i)
        if (m_tabItems[i].id != m_hiddenDuringDragTabID && i < *m_dropTargetIndex)
            ++count;
    return std::min(count, shownCount);
}

QList<PaneTabPillView *> PaneHeaderView::pills() const
{
    QList<PaneTabPillView *> result;
    for (const QPointer<QWidget> &view : m_stripViews)
        if (auto *pill = qobject_cast<PaneTabPillView *>(view.data()))
            result.append(pill);
    return result;
}

std::optional<int> PaneHeaderView::dropMarkerPosition() const
{
    int pillsBefore = 0;
    for (const QPointer<QWidget> &view : m_stripViews) {
        if (!view)
            continue;
        if (qobject_cast<PaneTabPillView *>(view.data()))
            ++pillsBefore;
        else
            return pillsBefore;
    }
    return std::nullopt;
}

void PaneHeaderView::rebuildTabStrip()
{
    // Old pills go later, never inside their own handler; a pill whose drag is still running
    // stays alive (hidden) until its drag returns.
    for (const QPointer<QWidget> &view : m_stripViews) {
        if (!view)
            continue;
        m_tabLayout->removeWidget(view);
        auto *pill = qobject_cast<PaneTabPillView *>(view.data());
        if (pill && pill->isDragging()) {
            pill->park();
        } else {
            view->hide();
            view->deleteLater();
        }
    }
    m_stripViews.clear();

    QList<TabDisplayItem> shown;
    for (const TabDisplayItem &item : effectiveTabItems())
        if (item.id != m_hiddenDuringDragTabID)
            shown.append(item);
    const std::optional<int> marker = displayedDropIndex(int(shown.size()));
    const auto addMarker = [this] {
        auto *view = new DropMarker(m_tabStrip);
        m_tabLayout->addWidget(view, 0, Qt::AlignVCenter);
        m_stripViews.append(view);
    };

    QPointer<PaneHeaderView> self(this);
    for (int i = 0; i < shown.size(); ++i) {
        const TabDisplayItem item = shown[i];
        if (marker == i)
            addMarker();
        auto *pill = new PaneTabPillView(m_tabStrip);
        pill->tabID = item.id;
        pill->sourcePaneID = m_paneDragSourceID;
        pill->dragType = PaneTabDragPayload::type();
        pill->setTitle(item.title);
        pill->setToolTip(item.toolTip.value_or(QString()));
        pill->setSelected(m_selectedTabID == item.id);
        pill->setShowsClose(m_tabItems.size() >= 2);
        pill->setPaneActive(m_isActivePane);
        if (pillDragRunner)
            pill->dragRunner = pillDragRunner;
        pill->menuRunner = [self](QMenu &menu, const QPoint &pos) {
            if (self)
                self->menuRunner(menu, pos);
        };
        QPointer<PaneTabPillView> pillRef(pill);
        pill->onSelect = [self, pillRef, item] {
            if (!self || self->m_showingHierarchyMenu || self->m_clock.now() < self->m_suppressTabSelectionUntil)
                return;
            if (self->m_selectedTabID == item.id) {
                if (pillRef)
                    self->showHierarchyMenu(pillRef);
            } else if (self->m_delegate) {
                self->m_delegate->paneHeaderDidSelectTab(item.id);
            }
        };
        pill->onClose = [self, item] {
            if (self && self->m_delegate)
                self->m_delegate->paneHeaderDidRequestCloseTab(item.id);
        };
        pill->contextMenuProvider = [self, item]() -> QMenu * {
            return self && self->m_delegate ? self->m_delegate->paneHeaderMenuForTab(item.id) : nullptr;
        };
        pill->onDragBegan = [self](const QString &id) {
            if (self)
                self->beginInternalTabDrag(id);
        };
        pill->onDragEnded = [self](const QString &id) {
            if (self)
                self->endInternalTabDrag(id);
        };
        pill->setFixedSize(minTabWidth, pillHeight);
        m_tabLayout->addWidget(pill, 0, Qt::AlignVCenter);
        m_stripViews.append(pill);
        pill->show();
    }
    if (marker == shown.size())
        addMarker();
    applySpringLoadHighlight(m_highlightedSpringLoadTabID, true);
    m_tabStrip->adjustSize();
}

void PaneHeaderView::updateTabWidths()
{
    const QList<PaneTabPillView *> shownPills = pills();
    const int p = int(shownPills.size());
    if (p == 0)
        return;
    const int a = m_tabsScrollArea->viewport()->width();
    if (a <= 1)
        return;
    int n = std::max(p, int(effectiveTabItems().size()));
    if (m_forceTabModeForExternalDrag)
        ++n;
    const int slotCount = n >= 2 ? n : 1;
    const int gaps = slotCount - 1;
    const int w = std::max(minTabWidth, (a - tabSpacing * gaps) / slotCount);
    m_tabWidth = w;
    for (PaneTabPillView *pill : shownPills)
        pill->setFixedWidth(w);
    m_tabStrip->adjustSize();
    updateFadeVisibility();
}

void PaneHeaderView::scheduleTabStripRefresh()
{
    MainQueue::async(this, [this] {
        if (!isTabMode())
            return;
        updateTabWidths();
        scrollSelectedTabToVisible();
        updateFadeVisibility();
    });
}

void PaneHeaderView::scrollSelectedTabToVisible()
{
    if (!m_selectedTabID)
        return;
    PaneTabPillView *selected = nullptr;
    for (PaneTabPillView *pill : pills())
        if (pill->tabID == m_selectedTabID)
            selected = pill;
    if (!selected)
        return;
    m_tabStrip->adjustSize();
    QScrollBar *bar = m_tabsScrollArea->horizontalScrollBar();
    const int clipWidth = m_tabsScrollArea->viewport()->width();
    const int clipMin = bar->value();
    const QRect frame = selected->geometry();
    int x = clipMin;
    if (frame.left() < clipMin)
        x = frame.left();
    else if (frame.right() + 1 > clipMin + clipWidth)
        x = frame.right() + 1 - clipWidth;
    else
        return;
    const int content = std::max(m_tabStrip->width(), frame.right() + 1);
    bar->setValue(std::clamp(x, 0, std::max(0, content - clipWidth)));
    updateFadeVisibility();
}

void PaneHeaderView::updateFadeVisibility()
{
    if (!isTabMode() || m_tabsScrollArea->isHidden()) {
        m_leftFade->hide();
        m_rightFade->hide();
        return;
    }
    const int visibleLeft = m_tabsScrollArea->horizontalScrollBar()->value();
    const int visibleWidth = m_tabsScrollArea->viewport()->width();
    const int content = m_tabStrip->sizeHint().width();
    if (content <= visibleWidth + 1) {
        m_leftFade->hide();
        m_rightFade->hide();
        return;
    }
    m_leftFade->setVisible(visibleLeft > 1);
    m_rightFade->setVisible(visibleLeft + visibleWidth < content - 1);
    m_leftFade->raise();
    m_rightFade->raise();
}

bool PaneHeaderView::isLeftFadeVisible() const
{
    return !m_leftFade->isHidden();
}

bool PaneHeaderView::isRightFadeVisible() const
{
    return !m_rightFade->isHidden();
}

void PaneHeaderView::resetHoverStates()
{
    for (PaneTabPillView *pill : pills())
        pill->setPointerInside(false);
    m_addTabButton->setPointerInside(false);
    updateFadeVisibility();
}

// Drag and drop.

std::optional<PaneHeaderView::Payload> PaneHeaderView::paneTabDragPayload(const QMimeData *data) const
{
    if (!data || !data->hasFormat(PaneTabDragPayload::type()))
        return std::nullopt;
    const auto payload = PaneTabDragPayload::decode(QString::fromUtf8(data->data(PaneTabDragPayload::type())));
    if (!payload)
        return std::nullopt;
    return Payload{payload->sourcePaneID, payload->tabID};
}

int PaneHeaderView::dropIndex(const QPoint &headerPos) const
{
    const int x = m_tabStrip->mapFrom(this, headerPos).x();
    QStringList visibleIDs;
    for (const TabDisplayItem &item : m_tabItems)
        if (item.id != m_hiddenDuringDragTabID)
            visibleIDs.append(item.id);
    const QList<PaneTabPillView *> shownPills = pills();
    for (int i = 0; i < shownPills.size(); ++i) {
        if (x < shownPills[i]->geometry().center().x()) {
            if (i < visibleIDs.size())
                for (int k = 0; k < m_tabItems.size(); ++k)
                    if (m_tabItems[k].id == visibleIDs[i])
                        return k;
            return int(m_tabItems.size());
        }
    }
    return int(m_tabItems.size());
}

Qt::DropAction PaneHeaderView::judgeDrag(const QMimeData *data, const QPoint &pos)
{
    const auto payload = paneTabDragPayload(data);
    if (!payload) {
        if (data && DropImportResolver::canResolve(*data) && isTabMode()) {
            updateSpringLoadTarget(pos);
            return Qt::CopyAction;
        }
        cancelSpringLoad();
        return Qt::IgnoreAction;
    }
    cancelSpringLoad();
    if (!m_paneDragSourceID.isEmpty() && payload->sourcePaneID == m_paneDragSourceID) {
        const bool known = std::any_of(m_tabItems.begin(), m_tabItems.end(), [&](const TabDisplayItem &item) {
            return item.id == payload->tabID;
        });
        if (!known)
            return Qt::IgnoreAction;
        if (m_hiddenDuringDragTabID != payload->tabID)
            beginInternalTabDrag(payload->tabID);
        return Qt::MoveAction;
    }
    if (!m_delegate || !m_delegate->paneHeaderCanAcceptPaneTab(payload->sourcePaneID))
        return Qt::IgnoreAction;
    beginExternalTabDrag();
    return Qt::MoveAction;
}

void PaneHeaderView::dragEnterEvent(QDragEnterEvent *event)
{
    const Qt::DropAction action = judgeDrag(event->mimeData(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PaneHeaderView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const Qt::DropAction action = judgeDrag(event->mimeData(), pos);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    if (action == Qt::MoveAction) {
        const int index = dropIndex(pos);
        if (m_dropTargetIndex != index) {
            m_dropTargetIndex = index;
            rebuildTabStrip();
            updateTabWidths();
            scheduleTabStripRefresh();
        }
    }
    event->setDropAction(action);
    event->accept();
}

void PaneHeaderView::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const auto payload = paneTabDragPayload(event->mimeData());
    bool taken = false;
    if (isTabMode() && payload) {
        const int index = dropIndex(pos);
        if (m_paneDragSourceID.isEmpty() || payload->sourcePaneID != m_paneDragSourceID) {
            taken = m_delegate && m_delegate->paneHeaderDidDropPaneTab(payload->sourcePaneID, payload->tabID, index);
            if (m_dropTargetIndex)
                clearExternalDrag();
        } else if (std::any_of(m_tabItems.begin(), m_tabItems.end(),
                               [&](const TabDisplayItem &item) { return item.id == payload->tabID; })) {
            if (m_delegate)
                m_delegate->paneHeaderDidDropOwnTab(payload->tabID, index);
            endInternalTabDrag(payload->tabID);
            taken = true;
        }
    }
    cancelSpringLoad();
    if (taken) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PaneHeaderView::dragLeaveEvent(QDragLeaveEvent *event)
{
    cancelSpringLoad();
    // Qt tells no payload on leaving: an own-tab drag keeps its hidden pill and marker until the
    // drag ends; another pane's tab leaves the header as the item count says.
    if (m_forceTabModeForExternalDrag || (m_dropTargetIndex && !m_hiddenDuringDragTabID))
        clearExternalDrag();
    event->accept();
}

void PaneHeaderView::beginInternalTabDrag(const QString &tabID)
{
    m_hiddenDuringDragTabID = tabID;
    int index = int(m_tabItems.size());
    for (int i = 0; i < m_tabItems.size(); ++i)
        if (m_tabItems[i].id == tabID) {
            index = i + 1;
            break;
        }
    m_dropTargetIndex = std::min(index, int(m_tabItems.size()));
    rebuildTabStrip();
    updateTabWidths();
    scheduleTabStripRefresh();
}

void PaneHeaderView::endInternalTabDrag(const QString &tabID)
{
    if (m_hiddenDuringDragTabID != tabID && !m_dropTargetIndex)
        return;
    m_hiddenDuringDragTabID.reset();
    m_dropTargetIndex.reset();
    rebuildTabStrip();
    updateTabWidths();
    scheduleTabStripRefresh();
}

void PaneHeaderView::beginExternalTabDrag()
{
    const bool wasForced = m_forceTabModeForExternalDrag;
    m_forceTabModeForExternalDrag = true;
    m_hiddenDuringDragTabID.reset();
    if (!m_dropTargetIndex)
        m_dropTargetIndex = int(m_tabItems.size());
    if (!wasForced)
        updateTabModeVisibility();
}

void PaneHeaderView::clearExternalDrag()
{
    m_forceTabModeForExternalDrag = false;
    m_hiddenDuringDragTabID.reset();
    m_dropTargetIndex.reset();
    updateTabModeVisibility();
}

// Spring-loading.

std::optional<QString> PaneHeaderView::tabIDAtPoint(const QPoint &headerPos) const
{
    const QPoint stripPos = m_tabStrip->mapFrom(this, headerPos);
    for (PaneTabPillView *pill : pills())
        if (pill->geometry().contains(stripPos))
            return pill->tabID;
    return std::nullopt;
}

void PaneHeaderView::updateSpringLoadTarget(const QPoint &pos)
{
    const std::optional<QString> tab = tabIDAtPoint(pos);
    if (tab && tab != m_selectedTabID) {
        if (m_highlightedSpringLoadTabID != tab)
            applySpringLoadHighlight(tab, false);
        if (m_pendingSpringLoadTabID != tab) {
            m_pendingSpringLoadTabID = tab;
            if (m_springLoadTimer)
                m_scheduler.cancel(m_springLoadTimer);
            const QString id = *tab;
            m_springLoadTimer = m_scheduler.after(paneTabSpringLoadDelayMs, this, [this, id] {
                m_springLoadTimer = 0;
                if (m_pendingSpringLoadTabID != id)
                    return;
                m_pendingSpringLoadTabID.reset();
                if (m_delegate)
                    m_delegate->paneHeaderDidSelectTab(id);
                cancelSpringLoad();
            });
        }
        return;
    }
    m_pendingSpringLoadTabID.reset();
    if (m_springLoadTimer) {
        m_scheduler.cancel(m_springLoadTimer);
        m_springLoadTimer = 0;
    }
    if (m_highlightedSpringLoadTabID)
        applySpringLoadHighlight(std::nullopt, false);
}

void PaneHeaderView::applySpringLoadHighlight(const std::optional<QString> &tabID, bool force)
{
    if (!force && tabID == m_highlightedSpringLoadTabID)
        return;
    m_highlightedSpringLoadTabID = tabID;
    for (PaneTabPillView *pill : pills()) {
        const bool highlighted = tabID && pill->tabID == tabID;
        pill->setSpringLoadingHighlighted(highlighted);
        pill->setPulsing(highlighted);
        pill->updateAppearance();
    }
}

void PaneHeaderView::cancelSpringLoad()
{
    m_pendingSpringLoadTabID.reset();
    if (m_springLoadTimer) {
        m_scheduler.cancel(m_springLoadTimer);
        m_springLoadTimer = 0;
    }
    if (m_highlightedSpringLoadTabID)
        applySpringLoadHighlight(std::nullopt, false);
}
