// The pane's item commands that hand its selection on: to another pane, to applications, to
// sharing and to the info windows; and the broadcasts that reach the active pane.

#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "info/ui/FileInfoWindowController.h"
#include "model/AppNotification.h"
#include "platform/ApplicationCatalog.h"
#include "platform/L10n.h"
#include "platform/NaturalTextOrder.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ApplicationChooserDialog.h"
#include "platform/ui/SharingServicePicker.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <algorithm>

void PaneContainerViewController::setupItemCommandObservers()
{
    NotificationCenter &center = NotificationCenter::shared();
    // Each acts in the active pane only (the commands check).
    center.addObserver(AppNotification::newFolderRequested, this, [this](const Notification &) { handleNewFolder(); });
    center.addObserver(AppNotification::deleteRequested, this, [this](const Notification &) { handleDelete(); });
    center.addObserver(AppNotification::showInFinder, this, [this](const Notification &) { handleShowInFinder(); });
    center.addObserver(AppNotification::duplicateRequested, this, [this](const Notification &) { duplicate(); });
    center.addObserver(AppNotification::smartRenameRequested, this, [this](const Notification &) {
        if (m_isActivePane)
            openSmartRename();
    });
    center.addObserver(AppNotification::getInfoRequested, this, [this](const Notification &) {
        if (m_isActivePane)
            showInfo();
    });
    center.addObserver(AppNotification::summaryGetInfoRequested, this, [this](const Notification &) {
        if (m_isActivePane)
            showSummaryInfo();
    });
}

void PaneContainerViewController::beep() const
{
    if (m_env.itemCommands.beep)
        m_env.itemCommands.beep();
    else
        QApplication::beep();
}

// Reveal in another pane ---------------------------------------------------------------------------

void PaneContainerViewController::revealInAdjacentPane()
{
    revealSelectionInDirection(AdjacentPaneDirection::automatic);
}

void PaneContainerViewController::revealInDownPane()
{
    revealSelectionInDirection(AdjacentPaneDirection::down);
}

void PaneContainerViewController::revealInLeftPane()
{
    revealSelectionInNamedPane(AdjacentPaneDirection::left);
}

void PaneContainerViewController::revealInRightPane()
{
    revealSelectionInNamedPane(AdjacentPaneDirection::right);
}

void PaneContainerViewController::revealSelectionInDirection(AdjacentPaneDirection direction)
{
    const QList<QUrl> urls = selectedURLs();
    PaneContainerViewControllerDelegate *owner = delegate();
    if (urls.isEmpty() || !owner)
        return;
    revealInTarget(owner->resolveTargetPaneContainer(this, direction, true), urls);
}

void PaneContainerViewController::revealSelectionInNamedPane(AdjacentPaneDirection side)
{
    const QList<QUrl> urls = selectedURLs();
    PaneContainerViewControllerDelegate *owner = delegate();
    if (urls.isEmpty() || !owner)
        return;
    // The owner names no pane for the pane that asks: a pane does not reveal into itself.
    revealInTarget(owner->resolveTargetPaneContainer(this, side, false), urls);
}

void PaneContainerViewController::revealInTarget(PaneContainerViewController *target, const QList<QUrl> &urls)
{
    if (!target || target == this)
        return;
    // Back to its normal folder first; the window hears it is no longer the drop-zone pane.
    if (target->isDropZoneMode())
        target->exitDropZoneMode(std::nullopt, true);
    // The source keeps the focus and stays the active pane.
    target->revealItems(urls, false);
}

// Opening ----------------------------------------------------------------------------------------

void PaneContainerViewController::openWithDefaultApplication(const QUrl &url)
{
    m_opener.open(url);
}

void PaneContainerViewController::openSelectedItems()
{
    const FileItemList items = m_viewModel->selectedItems().items();
    if (items.size() == 1) {
        openItem(items.constFirst());
        return;
    }
    // Several items: folders are entered one after the other (the last one stays, the others go
    // into the history); everything else goes to its application, zip archives included.
    for (const FileItemPtr &item : items) {
        if (const std::optional<QUrl> folder = folderDestination(*item))
            m_viewModel->navigate(*folder, true);
        else
            openWithDefaultApplication(item->url());
    }
}

void PaneContainerViewController::showInfo()
{
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    const bool summary = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier) && urls.size() >= 2;
    if (m_env.itemCommands.showInfoWindows)
        m_env.itemCommands.showInfoWindows(urls, summary);
    else
        FileInfoWindowController::showWindows(urls, summary);
}

void PaneContainerViewController::showSummaryInfo()
{
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    if (m_env.itemCommands.showInfoWindows)
        m_env.itemCommands.showInfoWindows(urls, urls.size() > 1);
    else
        FileInfoWindowController::showWindows(urls, urls.size() > 1);
}

ApplicationCatalog &PaneContainerViewController::applicationCatalog() const
{
    return m_env.itemCommands.applications ? *m_env.itemCommands.applications : ApplicationCatalog::system();
}

bool PaneContainerViewController::isApplicationOrderedBefore(const QUrl &a, const QUrl &b,
                                                             const std::optional<QUrl> &defaultApplication,
                                                             const std::function<QString(const QUrl &)> &displayName)
{
    if (defaultApplication) {
        if (a == *defaultApplication && b != *defaultApplication)
            return true;
        if (b == *defaultApplication && a != *defaultApplication)
            return false;
    }
    return NaturalTextOrder::compare(displayName(a), displayName(b)) < 0;
}

PaneContainerViewController::OpenWithCandidates
PaneContainerViewController::openWithCandidates(const FileItemList &items) const
{
    OpenWithCandidates candidates;
    if (items.isEmpty())
        return candidates;
    QList<QUrl> urls;
    for (const FileItemPtr &item : items)
        urls << item->url();
    const ApplicationCatalog &catalog = applicationCatalog();
    candidates.applications = catalog.applicationsForURLs(urls);
    candidates.defaultApplication = catalog.defaultApplicationForURL(urls.constFirst());
    // Each name once: the catalog reads it from the application's entry.
    for (const QUrl &application : std::as_const(candidates.applications))
        candidates.displayNames.insert(application, catalog.displayName(application));
    const auto nameOf = [&candidates](const QUrl &application) { return candidates.displayNames.value(application); };
    std::stable_sort(candidates.applications.begin(), candidates.applications.end(),
                     [&](const QUrl &a, const QUrl &b) {
                         return isApplicationOrderedBefore(a, b, candidates.defaultApplication, nameOf);
                     });
    return candidates;
}

void PaneContainerViewController::openWithApplication(QAction *sender)
{
    if (!sender || sender->data().typeId() != QMetaType::QUrl || !sender->data().toUrl().isValid())
        return;
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    applicationCatalog().openURLs(urls, sender->data().toUrl());
}

void PaneContainerViewController::openWithOther()
{
    // The first selected in the view's order names the items in the question.
    const FileItemPtr named = m_viewModel->selectedItems().items().value(0);
    if (!named)
        return;
    // These are opened, whatever the selection becomes while the question is up.
    const QList<QUrl> urls = selectedURLs();
    const QString message = L10n::format(QStringLiteral("panel.chooseAppToOpen.messageFormat"), {named->name()});
    QPointer<PaneContainerViewController> self(this);
    auto done = [self, urls](std::optional<QUrl> application) {
        if (self && application)
            self->applicationCatalog().openURLs(urls, *application);
    };
    if (m_env.itemCommands.chooseApplication)
        m_env.itemCommands.chooseApplication(window(), message, std::move(done));
    else
        ApplicationChooserDialog::choose(applicationCatalog(), message, window(), std::move(done));
}

void PaneContainerViewController::shareSelectedItems()
{
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    // At the pointer when it is over the pane (a menu's click), else at the pane's middle.
    const QPoint cursor = QCursor::pos();
    const QPoint anchor = rect().contains(mapFromGlobal(cursor)) ? cursor : mapToGlobal(rect().center());
    if (m_env.itemCommands.showShareMenu) {
        m_env.itemCommands.showShareMenu(urls, anchor);
        return;
    }
    QMenu *menu = SharingServicePicker::makeMenu(urls, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(anchor);
}
