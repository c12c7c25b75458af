#pragma once

#include <QString>

class QWidget;

// Writes widget->grab() as <name>.png into $VELLUMARCH_SNAPSHOT_DIR, for a person to look at;
// pictures are never compared. Does nothing when the variable is not set. Returns the path
// written, empty when none.
QString snapshotWidget(QWidget *widget, const QString &name);
