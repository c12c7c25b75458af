#pragma once

#include <QByteArray>

// The names of what the archive commands write beside an archive before the result takes its
// final name: the folder an extraction fills, the zip tool's scratch folder, and a finished
// archive waiting to be renamed. Hidden (a leading dot) and recognisably ours, so that what a
// killed program left behind can be told apart from the user's items and removed.
class ArchiveWorkingName
{
public:
    // ".Vellumarch-extract-" and a new UUID.
    static QByteArray forExtraction();
    // ".Vellumarch-scratch-XXXXXX": a template for mkdtemp.
    static QByteArray scratchFolderTemplate();
    // ".Vellumarch-" and a new UUID and ".zip.partial".
    static QByteArray forPartialArchive();

    // A name made by forExtraction() or from scratchFolderTemplate().
    static bool isWorkingFolder(const QByteArray &name);
    // A name made by forPartialArchive().
    static bool isPartialArchive(const QByteArray &name);
};
