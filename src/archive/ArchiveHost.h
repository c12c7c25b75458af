#pragma once

#include <QList>
#include <QUrl>
#include <QUuid>
#include <optional>

class BrowserViewModel;

// What the archive commands need of the pane that owns them. The pane implements it; tests use
// a small fake. Main thread only.
class ArchiveHost
{
public:
    virtual ~ArchiveHost() = default;

    // The pane's model; null while the pane has none (then the commands do nothing).
    virtual BrowserViewModel *viewModel() const = 0;
    // The selected items in the order the pane's view shows them (its first is the first item).
    virtual QList<QUrl> selectedItemURLsInViewOrder() const = 0;
    // Lists the shown folder again.
    virtual void reloadContents() = 0;
    // Selects an archive job's result once the listing shows it.
    virtual void selectArchiveResult(const QUrl &url) = 0;
    // The main window the pane is in, as the origin of its operations; none elsewhere.
    virtual std::optional<QUuid> operationWindowID() const = 0;
};
