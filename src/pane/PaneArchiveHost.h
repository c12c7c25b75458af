#pragma once

#include "archive/ArchiveHost.h"

class FileOperationManager;
class PaneContainerViewController;

// What the pane's archive commands see of their pane: its model, its selection in view order,
// its listing and result selection, and the window the pane is in as the origin of operations.
// Owned by the pane, which outlives it.
class PaneArchiveHost : public ArchiveHost
{
public:
    PaneArchiveHost(PaneContainerViewController &pane, FileOperationManager &fileOperations)
        : m_pane(pane), m_fileOperations(fileOperations)
    {
    }

    BrowserViewModel *viewModel() const override;
    QList<QUrl> selectedItemURLsInViewOrder() const override;
    void reloadContents() override;
    void selectArchiveResult(const QUrl &url) override;
    // The window of the command that started the operation (the application's origin window
    // provider), since a pane cannot see the window controller that holds it.
    std::optional<QUuid> operationWindowID() const override;

private:
    PaneContainerViewController &m_pane;
    FileOperationManager &m_fileOperations;
};
