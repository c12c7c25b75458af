#include "pane/NewItemRenameRetry.h"

#include "pane/PaneFileView.h"
#include "pane/PaneSelectionHost.h"
#include "pane/SelectionURLs.h"
#include "platform/Scheduler.h"

#include <algorithm>

NewItemRenameRetry::NewItemRenameRetry(PaneSelectionHost &host, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_host(host), m_scheduler(scheduler)
{
}

void NewItemRenameRetry::scheduleSelectAndScroll(const QUrl &url, int attempt, int maxAttempts)
{
    m_scheduler.after(std::min(attempt * 120, 500), this, [this, url, attempt, maxAttempts] {
        PaneFileView *view = m_host.currentFileView();
        if (view)
            view->selectItems({url}, true, false);
        if (SelectionURLs::areSelected(m_host.paneModel(), {url})) {
            if (view)
                view->selectItemAndBeginRename(url);
        } else if (attempt < maxAttempts) {
            scheduleSelectAndScroll(url, attempt + 1, maxAttempts);
        }
    });
}
