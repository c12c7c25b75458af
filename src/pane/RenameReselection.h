#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QUrl>
#include <optional>

class PaneSelectionHost;
class Scheduler;

// Selects an item again after an inline rename: at once (usually the old listing) and once more
// after the model's next finished listing (the one the rename started) and, in the column view,
// the columns' own listings that followed it. A later re-selection
// supersedes an earlier one. In the column view the selection is made without focus and the
// focus follows on the next turn.
class RenameReselection : public QObject
{
    Q_OBJECT
public:
    RenameReselection(PaneSelectionHost &host, Scheduler &scheduler, QObject *parent = nullptr);
    ~RenameReselection() override;

    void restoreSelectionAfterRename(const QUrl &url, bool animated);
    int generation() const { return m_generation; }
    bool isWaitingForListing() const { return m_observer.has_value(); }

private:
    void apply(const QUrl &target, bool column, bool animated, int generation);
    void removeObserver();

    PaneSelectionHost &m_host;
    Scheduler &m_scheduler;
    int m_generation = 0;
    std::optional<NotificationCenter::Token> m_observer;
};
