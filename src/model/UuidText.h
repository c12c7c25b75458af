#pragma once

#include <QString>

// Ids of saved workspaces, sets and pane tabs: a new UUID in its 36-character upper-case form.
// Ids are compared as plain text and never parsed.
class UuidText
{
public:
    static QString make();
};
