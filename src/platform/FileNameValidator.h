#pragma once

#include <QString>

// Checks a file name that a person typed. On Linux a name cannot hold "/" or NUL, and "." and ".."
// name folders that already exist; such names are refused with a message instead of being
// changed into something else.
class FileNameValidator
{
public:
    // Empty when name can be used as the name of one item; otherwise the message to show.
    static QString problem(const QString &name);
};
