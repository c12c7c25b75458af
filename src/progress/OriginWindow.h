#pragma once

#include <QUuid>
#include <optional>

class QObject;

// Tells which main window an object belongs to, as the origin of the operations started there
// (FileOperationInfo.originWindowID): a main window carries its operation window id as a
// property, and a pane, a sheet or a dialog finds it by walking up its parents.
class OriginWindow
{
public:
    static constexpr const char *propertyName = "vellumarchOperationWindowID";

    static void mark(QObject *mainWindow, const QUuid &id);
    // The id of the main window that object is in or attached to; none when it is in none.
    static std::optional<QUuid> of(const QObject *object);
};
