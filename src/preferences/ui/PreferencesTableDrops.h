#pragma once

class QDropEvent;
class QObject;
class QTableView;

// What the reorderable preference tables share: their look and the rule that a table takes
// drops only from itself, within this program.
namespace PreferencesTableDrops {

// No headers, fixed rows of rowHeight, alternating colours, one row at a time, dragged as a move
// within the program, with the drop indicator between rows.
void setUpReorderableTable(QTableView *table, int rowHeight);

// Ignores the event and returns true unless source, the object the drag started in, is table
// (a drag from another program has no source at all).
bool refuseForeign(const QTableView *table, const QObject *source, QDropEvent *event);

} // namespace PreferencesTableDrops
