#pragma once

#include <QObject>
#include <QUrl>

class PaneSelectionHost;
class Scheduler;

// Selects a new item and starts editing its name once the listing shows it: attempts after
// min(attempt × 0.12 s, 0.5 s), up to maxAttempts, ending early when the item is selected.
class NewItemRenameRetry : public QObject
{
    Q_OBJECT
public:
    NewItemRenameRetry(PaneSelectionHost &host, Scheduler &scheduler, QObject *parent = nullptr);

    void scheduleSelectAndScroll(const QUrl &url, int attempt, int maxAttempts);

private:
    PaneSelectionHost &m_host;
    Scheduler &m_scheduler;
};
