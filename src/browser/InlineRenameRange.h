#pragma once

#include <QString>

// The part of a name that inline renaming selects at first: the whole name of a folder; for
// anything else the name up to its last ".", so the extension stays ("report.final.pdf" selects
// "report.final"). A name whose only "." is its first character (".bashrc") selects nothing:
// the cursor stands at the start.
struct InlineRenameRange
{
    int start = 0;
    int length = 0;

    static InlineRenameRange forName(const QString &name, bool isDirectory);
    bool operator==(const InlineRenameRange &other) const = default;
};
