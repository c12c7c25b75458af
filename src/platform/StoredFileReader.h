#pragma once

class QFile;
class QString;

// Opens a file the program keeps (its settings, the drop zone's metadata) for reading, its links
// followed by the kernel. A name with no file behind it, a symbolic link whose file is not made
// yet included, is no file yet (false, errno ENOENT): the first save makes it. Anything else that
// cannot be opened (false, errno set; EISDIR for a folder, EINVAL for a FIFO, socket or device,
// which is never read) is unreadable, which is never empty.
class StoredFileReader
{
public:
    // file is opened on the file's descriptor and closes it.
    static bool open(const QString &path, QFile *file);
};
