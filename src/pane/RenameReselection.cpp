#include "pane/RenameReselection.h"

#include "browser/BrowserViewModel.h"
#include "model/AppNotification.h"
#include "pane/PaneFileView.h"
#include "pane/PaneSelectionHost.h"
#include "pane/SelectionURLs.h"
#include "platform/MainQueue.h"
#include "platform/Scheduler.h"

#include <QPointer>

RenameReselection::RenameReselection(PaneSelectionHost &host, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_host(host), m_scheduler(scheduler)
{
}

RenameReselection::~RenameReselection()
{
    removeObserver();
}

void RenameReselection::removeObserver()
{
    if (m_observer)
        NotificationCenter::shared().removeObserver(*std::exchange(m_observer, std::nullopt));
}

void RenameReselection::restoreSelectionAfterRename(const QUrl &url, bool animated)
{
    const int generation = ++m_generation;
    removeObserver();
    const QUrl target = SelectionURLs::uniqueStandardized({url}).value(0);
    BrowserViewModel &model = m_host.paneModel();
    const bool column = model.viewMode() == ViewMode::column;
    m_observer = NotificationCenter::shared().addObserver(
        AppNotification::directoryChanged, QVariant::fromValue(static_cast<QObject *>(&model)), this,
        [this, target, column, animated, generation](const Notification &) {
            if (generation != m_generation)
                return;
            removeObserver();
            // Queued behind the pane's own handling of the new items (queued when the model stored
            // them), so the view lists the renamed item when it is selected. A zero timer would
            // fire before queued calls, while the view still shows the old listing.
            MainQueue::async(this, [this, target, column, animated, generation] {
                if (generation != m_generation)
                    return;
                // The column view reads the renamed item's folder again itself: the item is
                // there only once that listing has arrived.
                QPointer<RenameReselection> self(this);
                const auto applyNow = [self, target, column, animated, generation] {
                    if (self && generation == self->m_generation)
                        self->apply(target, column, animated, generation);
                };
                if (PaneFileView *view = m_host.currentFileView())
                    view->performAfterListingsSettle(applyNow);
                else
                    applyNow();
            });
        });
    apply(target, column, animated, generation);
}

void RenameReselection::apply(const QUrl &target, bool column, bool animated, int generation)
{
    // The renamed item is selected in its pane; the keys go with it only while that pane is still
    // the active one: a person who clicked into the other pane meanwhile works there now.
    m_host.selectURLsInCurrentView({target}, !column && m_host.isActivePane(), animated);
    if (column && SelectionURLs::areSelected(m_host.paneModel(), {target})) {
        m_scheduler.after(0, this, [this, generation] {
            if (generation == m_generation && m_host.isActivePane())
                m_host.focusFileView();
        });
    }
}
