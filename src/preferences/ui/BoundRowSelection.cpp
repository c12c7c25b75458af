#include "preferences/ui/BoundRowSelection.h"

#include "platform/MainQueue.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

BoundRowSelection::BoundRowSelection(QAbstractItemView *view)
    : QObject(view),
      m_view(view)
{
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BoundRowSelection::selectionChanged);
}

void BoundRowSelection::update(std::optional<int> index, Writer write)
{
    m_index = index;
    m_write = std::move(write);
    m_isSynchronizingSelection = true;
    QItemSelectionModel *selection = m_view->selectionModel();
    if (index && *index >= 0 && *index < m_view->model()->rowCount()) {
        selection->setCurrentIndex(m_view->model()->index(*index, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->clearSelection();
    }
    // The selection notifications of this update have been delivered by the next turn.
    MainQueue::async(this, [this] { m_isSynchronizingSelection = false; });
}

void BoundRowSelection::selectionChanged()
{
    if (m_isSynchronizingSelection)
        return;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    const std::optional<int> chosen = rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row());
    if (chosen == m_index)
        return;
    if (Writer write = m_write)
        MainQueue::async(this, [write, chosen] { write(chosen); });
}
