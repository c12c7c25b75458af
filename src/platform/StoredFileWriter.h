#pragma once

#include <QByteArray>

// Replaces a file the program keeps (its settings, the drop zone's metadata, a staged import)
// with new content, whole or not at all. The content goes to a temporary file beside it, and
// every step is checked: each write, the close and an fsync of the temporary, since a buffered
// write that fails only when it is flushed must never be renamed over the old file. Only then
// does the temporary take the file's name. Otherwise the temporary goes and the old file stays
// byte for byte.
//
// The temporary is unnamed where the file system allows it, so a crash leaves nothing behind;
// it is named only for the instant before the rename. Where the file system makes no unnamed
// files it is named for the whole save, with a copy's temporary name that the program records
// as this process's (setBeforeNamedTemporary), so that what a killed save leaves is removed as a
// killed copy's temporaries are. A file that exists keeps its permission bits where the file system keeps such bits; a
// new one gets the usual ones (0666 less the umask). A symbolic link is followed as the kernel
// follows it, also one whose file does not exist yet, so the file it points to is written and the
// link stays: its text is taken against the link's real folder (a "../x" beside a linked folder
// leads out of the folder it links to); a chain of links that does not end fails with ELOOP.
class StoredFileWriter
{
public:
    // True when path holds exactly bytes; false, with errno telling why, when it could not be
    // written and the old file (or no file) is still there.
    static bool replace(const QByteArray &path, const QByteArray &bytes);

    using BeforeNamedTemporary = void (*)();
    // Called on the saving thread before a save makes a named temporary: the program installs,
    // as it starts, the recording of its copy temporaries as this process's (the file operations
    // keep those records, above this layer). Without it such a temporary is never recorded, and
    // one a kill leaves stays.
    static void setBeforeNamedTemporary(BeforeNamedTemporary hook);
};
