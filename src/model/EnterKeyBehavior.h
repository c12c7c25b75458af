#pragma once

#include <QList>
#include <QString>
#include <optional>

// What Return does in the file views; stored as its integer.
enum class EnterKeyBehavior { rename = 0, open = 1, nextRow = 2, none = 3 };

inline int rawValue(EnterKeyBehavior behavior)
{
    return int(behavior);
}

std::optional<EnterKeyBehavior> enterKeyBehaviorFromRawValue(long long value);
QList<EnterKeyBehavior> allEnterKeyBehaviors();
QString title(EnterKeyBehavior behavior);
