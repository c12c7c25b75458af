#include "platform/FileContentMatcher.h"

#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads at most limit + 1 bytes, so a file that grew past the limit since it was listed is seen
// as too large rather than read in part.
bool readBounded(int fd, qint64 limit, QByteArray &out)
{
    out.resize(0);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, got);
        if (out.size() > limit)
            return false;
    }
}

} // namespace

bool FileContentMatcher::fileMatches(const QByteArray &path) const
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray bytes;
    const bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxContentBytes
                          && readBounded(fd, maxContentBytes, bytes);
    ::close(fd);
    if (!readable)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    return m_matcher.matches(text);
}
