#include "support/NamedPipe.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NamedPipe::NamedPipe(const QString &path) : m_path(path)
{
    m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

NamedPipe::~NamedPipe()
{
    release();
}

bool NamedPipe::release() const
{
    // Opening the write end without waiting succeeds only while a reader has the pipe open,
    // also one still waiting in open(); closing it then gives that reader the end of the data.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
