#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QAbstractItemView;

// Keeps the selected row of a one-row-at-a-time table in step with an index kept elsewhere.
// update() selects the given row (or nothing for an index outside the rows) without reporting
// it; a row the user selects, or the empty selection of a click below the rows, is written
// through the writer one turn of the main queue later, and only when it differs from the index
// last given.
class BoundRowSelection : public QObject
{
    Q_OBJECT
public:
    using Writer = std::function<void(std::optional<int>)>;

    // Call after the view has its model.
    explicit BoundRowSelection(QAbstractItemView *view);

    // Call after the view's model was reset to its new rows.
    void update(std::optional<int> index, Writer write);

private:
    void selectionChanged();

    QAbstractItemView *m_view;
    std::optional<int> m_index;
    Writer m_write;
    bool m_isSynchronizingSelection = false;
};
