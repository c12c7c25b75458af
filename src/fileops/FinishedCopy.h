#pragma once

#include <QByteArray>
#include <functional>

// Tells a killed copy's folder that is nonetheless complete from one the copy left part of the
// way, before its sweep removes anything: a copy killed after its last entry (before its record
// went), or one a person finished with another program (cp, rsync), holds every entry of its
// source, and so is a finished copy, whoever finished it; it is kept. Equal bytes alone say
// nothing about who wrote a file, so only an incomplete folder goes on to the proof of its
// contents (ProvenFolderContents).
// Complete means: every entry of the source folder is there below the copy's folder, at the same
// place, of the same type (file, folder, link), and each file of the same size, all read with
// lstat alone, never a file's bytes. A socket, FIFO or device in the source counts as there,
// since a copy leaves it out. What else the folder holds (a person's own files) does not matter.
// Workers only: walks both folders.
class FinishedCopy
{
public:
    using StopCheck = std::function<bool()>;

    enum class Verdict {
        complete,
        incomplete,
        // Stopped part of the way, or the source folder cannot be opened now (a volume not
        // mounted): nothing can be said yet.
        undecided,
    };

    // folderFd: the copy's folder, opened without following links; sourcePath: the folder it
    // copies, opened as the copy opened it. entries: set to the number of source entries found
    // in the copy.
    static Verdict check(int folderFd, const QByteArray &sourcePath, const StopCheck &stopped, qint64 *entries = nullptr);
    // Gives a complete copy's folder its source's mode while it still has the 0700 a copy makes
    // its folders with, as the copy would have at its end; any other mode is someone's choice
    // and stays. False when a mode that should change could not.
    static bool openUp(int folderFd, const QByteArray &sourcePath);
};
