#pragma once

#include "fileops/NameConflicts.h"

// Asks the user what to do with one name conflict. The application installs the alert of the
// user interface; tests install a scripted answerer. Main thread only.
class ConflictPrompter
{
public:
    struct Answer
    {
        ConflictResolution resolution = ConflictResolution::cancel;
        bool applyToAll = false;
    };

    virtual ~ConflictPrompter() = default;
    // remainingCount: conflicts of the same operation after this one; from 1 on, the question
    // offers to apply the answer to all of them.
    virtual Answer promptConflictResolution(const ConflictInfo &conflict, int remainingCount) = 0;
};
