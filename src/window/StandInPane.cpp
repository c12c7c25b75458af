#include "window/StandInPane.h"

#include "browser/BrowserViewModel.h"
#include "browser/FilePath.h"
#include "dropzone/DropZoneManager.h"
#include "model/AppNotification.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "views/ListViewController.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QUuid>
#include <QVBoxLayout>

namespace {
constexpr int selectionAttempts = 8;
constexpr int selectionRetryMs = 80;
} // namespace

namespace {
WindowPaneFactory &paneFactory()
{
    static WindowPaneFactory factory;
    return factory;
}
} // namespace

WindowPane *makeWindowPane(const QUrl &initialURL)
{
    return paneFactory() ? paneFactory()(initialURL) : new StandInPane(initialURL);
}

void setWindowPaneFactory(WindowPaneFactory factory)
{
    paneFactory() = std::move(factory);
}

StandInPane::StandInPane(const QUrl &initialURL, QWidget *parent)
    : WindowPane(parent)
    , m_model(new BrowserViewModel(initialURL, {}, this))
    , m_listView(new ListViewController(this))
    , m_indicator(new QFrame(this))
    , m_dragSourceID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_indicator->setFixedHeight(3);
    layout->addWidget(m_indicator);
    layout->addWidget(m_listView, 1);
    m_listView->setViewModel(m_model);
    m_listView->setDelegate(this, this);
    connect(m_model, &BrowserViewModel::itemsChanged, this, [this] {
        m_listView->updateLocationColumn();
        m_listView->reloadItems();
    }, Qt::QueuedConnection);
    connect(m_model, &BrowserViewModel::currentURLChanged, this, &StandInPane::onLocationChanged, Qt::QueuedConnection);
    connect(m_model, &BrowserViewModel::activeDirectoryURLChanged, this, &StandInPane::onLocationChanged,
            Qt::QueuedConnection);
    m_tabs = {makeTab()};
    m_activeTabID = m_tabs.first().id;
    setActivePane(false);
}

StandInPane::~StandInPane() = default;

void StandInPane::setOwner(WindowPaneOwner *owner, QObject *guard)
{
    m_owner = owner;
    m_ownerGuard = guard;
}

void StandInPane::setActivePane(bool active)
{
    m_isActive = active;
    const QColor color = m_isDropZone ? QColor(255, 149, 0) : palette().color(QPalette::Highlight);
    m_indicator->setStyleSheet(active ? QStringLiteral("background: %1;").arg(color.name()) : QString());
}

void StandInPane::cancelInlineRename()
{
    m_listView->cancelInlineRename();
}

void StandInPane::focusFileView()
{
    m_listView->outlineView()->setFocus(Qt::OtherFocusReason);
}

void StandInPane::enterDropZoneMode()
{
    if (m_isDropZone)
        return;
    m_urlBeforeDropZone = m_model->currentURL();
    DropZoneManager::shared().ensureDropZoneFolder();
    m_isDropZone = true;
    m_model->setIsDropZoneMode(true);
    m_model->navigate(DropZoneManager::shared().dropZoneFolderURL(), true);
    setActivePane(m_isActive);
    NotificationCenter::shared().post(AppNotification::dropZoneStateChanged, this,
                                      {{AppNotification::Key::isDropZone, true}});
}

void StandInPane::exitDropZoneMode()
{
    if (!m_isDropZone)
        return;
    m_isDropZone = false;
    m_model->setIsDropZoneMode(false);
    if (m_urlBeforeDropZone.isValid())
        m_model->navigate(m_urlBeforeDropZone, true);
    setActivePane(m_isActive);
    NotificationCenter::shared().post(AppNotification::dropZoneStateChanged, this,
                                      {{AppNotification::Key::isDropZone, false}});
}

void StandInPane::reloadContents()
{
    m_model->reloadContents();
}

void StandInPane::scheduleSelection(const QList<QUrl> &urls)
{
    QList<QUrl> unique;
    for (const QUrl &url : urls) {
        const QUrl standard = FilePath::standardizedUrl(url);
        if (!unique.contains(standard))
            unique.append(standard);
    }
    MainQueue::after(0, this, [this, unique] { attemptSelection(unique, 1); });
}

void StandInPane::attemptSelection(const QList<QUrl> &urls, int attempt)
{
    if (m_listView->trySelectItems(urls, false) || attempt >= selectionAttempts)
        return;
    MainQueue::after(selectionRetryMs * attempt, this, [this, urls, attempt] { attemptSelection(urls, attempt + 1); });
}

WorkspacePaneTabSnapshot StandInPane::makeTab() const
{
    WorkspacePaneTabSnapshot tab;
    tab.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    tab.pane.directoryPath = FilePath::displayText(FilePath::fromUrl(m_model->currentURL()));
    tab.pane.viewMode = qint64(m_model->viewMode());
    tab.title = FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(m_model->currentURL())));
    tab.createdAt = tab.updatedAt = QDateTime::currentDateTimeUtc();
    return tab;
}

void StandInPane::syncActivePaneTabSnapshot()
{
    for (WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (tab.id != m_activeTabID)
            continue;
        const WorkspacePaneTabSnapshot now = makeTab();
        tab.pane.directoryPath = now.pane.directoryPath;
        tab.pane.viewMode = now.pane.viewMode;
        tab.pane.isDropZoneMode = m_isDropZone ? std::optional<bool>(true) : std::nullopt;
        tab.title = now.title;
    }
}

std::optional<WorkspacePaneTabSnapshot> StandInPane::removePaneTabForMove(const QString &tabID)
{
    if (m_tabs.size() < 2)
        return std::nullopt;
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].id != tabID)
            continue;
        const WorkspacePaneTabSnapshot removed = m_tabs.takeAt(i);
        if (m_activeTabID == tabID) {
            m_activeTabID = m_tabs[std::min(i, m_tabs.size() - 1)].id;
            showActiveTab();
        }
        return removed;
    }
    return std::nullopt;
}

bool StandInPane::insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index)
{
    if (m_isDropZone || m_tabs.size() >= maximumPaneTabs) {
        QApplication::beep();
        return false;
    }
    m_tabs.insert(std::clamp<qsizetype>(index, 0, m_tabs.size()), tab);
    m_activeTabID = tab.id;
    showActiveTab();
    return true;
}

void StandInPane::replacePaneTabs(const QList<WorkspacePaneTabSnapshot> &tabs, const std::optional<QString> &activeTabID)
{
    m_tabs = tabs;
    if (m_tabs.isEmpty())
        m_tabs = {makeTab()};
    const bool held = activeTabID && std::any_of(m_tabs.cbegin(), m_tabs.cend(),
                                                 [&](const auto &tab) { return tab.id == *activeTabID; });
    m_activeTabID = held ? *activeTabID : m_tabs.first().id;
    showActiveTab();
}

void StandInPane::clearDropZoneFromPaneTabs(const std::optional<QString> &keepTabID)
{
    syncActivePaneTabSnapshot();
    for (WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (tab.id == keepTabID || !tab.pane.isDropZoneMode.value_or(false))
            continue;
        tab.pane.isDropZoneMode = false;
        tab.pane.dropZoneViewMode.reset();
        tab.title = FilePath::displayText(FilePath::lastComponent(tab.pane.directoryPath.toUtf8()));
        tab.updatedAt = QDateTime::currentDateTimeUtc();
    }
}

void StandInPane::showActiveTab()
{
    for (const WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (tab.id != m_activeTabID)
            continue;
        const QUrl url = FilePath::toUrl(tab.pane.directoryPath.toUtf8());
        if (FilePath::standardizedUrl(url) != FilePath::standardizedUrl(m_model->currentURL()))
            m_model->navigate(url, true);
    }
}

void StandInPane::onLocationChanged()
{
    if (m_owner && m_ownerGuard && m_owner->isActivePaneContainer(this)) {
        m_owner->syncSidebarSelection();
        NotificationCenter::shared().post(AppNotification::activePaneURLChanged);
    }
}

void StandInPane::fileViewDidBecomeActive()
{
    if (m_owner && m_ownerGuard)
        m_owner->paneContainerDidBecomeActive(this);
}

void StandInPane::fileViewSelectionDidChange(const FileItemList &items)
{
    FileItemSet selection;
    for (const FileItemPtr &item : items)
        selection.insert(item);
    m_model->setSelectedItems(selection);
    NotificationCenter::shared().post(AppNotification::fileSelectionChanged, m_model);
    if (m_owner && m_ownerGuard)
        m_owner->paneContainerSelectionDidChange(this);
}

void StandInPane::openItem(const FileItemPtr &item)
{
    m_model->openItem(item);
}

void StandInPane::navigateIntoItem(const FileItemPtr &item)
{
    if (item && item->isDirectory())
        m_model->navigate(item->url(), true);
}

void StandInPane::commitInlineRename(const FileItemPtr &, const QString &)
{
    // Renames come with the full pane.
}

std::unique_ptr<QMenu> StandInPane::makeItemContextMenu(const FileItemList &, const QRect &)
{
    return nullptr;
}
