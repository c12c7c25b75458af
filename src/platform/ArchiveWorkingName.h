#pragma once

#include <QByteArray>

// The names of what the archive commands write beside an archive before the result takes its
// final name: the folder an extraction fills, the zip tool's scratch folder, and a finished
// archive waiting to be renamed. Hidden (a leading dot), recognisably ours and unguessable (a new
// UUID each), so that no name a person gives an item is ever one of them. A name alone proves
// nothing: what a killed program left behind is removed only by its record (PartialFiles).
class ArchiveWorkingName
{
public:
    // ".Vellumarch-extract-" and a new UUID.
    static QByteArray forExtraction();
    // ".Vellumarch-scratch-" and a new UUID.
    static QByteArray forScratchFolder();
    // ".Vellumarch-" and a new UUID and ".zip.partial".
    static QByteArray forPartialArchive();

    // A name made by forExtraction() or forScratchFolder().
    static bool isWorkingFolder(const QByteArray &name);
    // A name made by forPartialArchive().
    static bool isPartialArchive(const QByteArray &name);
};
