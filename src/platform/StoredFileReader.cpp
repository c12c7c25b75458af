#include "platform/StoredFileReader.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool StoredFileReader::open(const QString &path, QFile *file)
{
    // Opened here, not by QFile, for the open's own errno: QFile reports every failure alike.
    // Never waiting: a FIFO or a device put at the name is refused, not read (the start would
    // hang on a FIFO no one writes).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : !S_ISREG(info.st_mode) ? EINVAL : 0;
    if (!error && !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        error = EIO;
    if (error) {
        ::close(fd);
        errno = error;
        return false;
    }
    return true;
}
