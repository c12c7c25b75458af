#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// What folder listings need to know of the drop zone: its folder and the names of its own
// bookkeeping files, which are never listed inside it or below it (also with hidden files
// shown). The drop-zone manager provides it.
struct DropZoneFolder
{
    QByteArray path; // standardised
    QSet<QString> hiddenFileNames;

    // Whether folder (standardised) is the drop-zone folder or lies below it, by whole
    // components.
    bool contains(const QByteArray &folder) const;

    // The shared drop zone's folder and names.
    static DropZoneFolder standard();
};
