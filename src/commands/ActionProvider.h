#pragma once

#include "commands/ActionDefinition.h"

#include <QList>

// A source of extension actions. availableActions() is asked afresh every time (no cache), may
// read the file system, and never fails: a source that cannot be read offers nothing.
class ActionProvider
{
public:
    virtual ~ActionProvider() = default;
    // In the provider's own order.
    virtual QList<ActionDefinition> availableActions() const = 0;
};
