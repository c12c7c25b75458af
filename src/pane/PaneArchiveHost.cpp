#include "pane/PaneArchiveHost.h"

#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "pane/PaneContainerViewController.h"

BrowserViewModel *PaneArchiveHost::viewModel() const
{
    return m_pane.viewModel();
}

QList<QUrl> PaneArchiveHost::selectedItemURLsInViewOrder() const
{
    // The pane fills the selection in the order its view reports it.
    QList<QUrl> urls;
    if (const BrowserViewModel *model = m_pane.viewModel())
        for (const FileItemPtr &item : model->selectedItems().items())
            urls << item->url();
    return urls;
}

void PaneArchiveHost::reloadContents()
{
    m_pane.reloadContents();
}

void PaneArchiveHost::selectArchiveResult(const QUrl &url)
{
    m_pane.selectArchiveResult(url);
}

std::optional<QUuid> PaneArchiveHost::operationWindowID() const
{
    return m_pane.originWindowID();
}
