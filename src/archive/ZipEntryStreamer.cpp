#include "archive/ZipEntryStreamer.h"

#include "platform/DescriptorWriter.h"

#include <cerrno>
#include <memory>
#include <unistd.h>
#include <zlib.h>

namespace {

// Reads the entry's compressed bytes chunk by chunk; a read that comes back short of the
// declared size means the archive was cut.
class ChunkReader
{
public:
    ChunkReader(int fd, qint64 offset, qint64 length) : m_fd(fd), m_offset(offset), m_left(length) {}

    bool atEnd() const { return m_left == 0; }

    // Fills buffer with the next chunk; false on a read error or a cut archive.
    bool next(QByteArray &buffer)
    {
        const qint64 wanted = std::min(m_left, ZipEntryStreamer::chunkSize);
        buffer.resize(wanted);
        qint64 filled = 0;
        while (filled < wanted) {
            const ssize_t n = ::pread(m_fd, buffer.data() + filled, size_t(wanted - filled), off_t(m_offset + filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            filled += n;
        }
        m_offset += wanted;
        m_left -= wanted;
        return true;
    }

private:
    int m_fd;
    qint64 m_offset;
    qint64 m_left;
};

struct InflateStream
{
    z_stream stream{};
    bool initialised = false;

    ~InflateStream()
    {
        if (initialised)
            inflateEnd(&stream);
    }
};

} // namespace

ZipEntryStreamer::Outcome ZipEntryStreamer::stream(int archiveFd, const ZipExtractionItem &item, int outputFd,
                                                   const QString &displayPath,
                                                   const std::function<bool()> &isCancelled, ArchiveError &error)
{
    const Outcome outcome = stream(
        archiveFd, item,
        [outputFd](const char *data, qint64 length) { return DescriptorWriter::writeAll(outputFd, data, length); },
        isCancelled, error);
    if (outcome != Outcome::stopped)
        return outcome;
    error = ArchiveError::fileWriteFailed(displayPath);
    return Outcome::failed;
}

ZipEntryStreamer::Outcome ZipEntryStreamer::stream(int archiveFd, const ZipExtractionItem &item, const Sink &sink,
                                                   const std::function<bool()> &isCancelled, ArchiveError &error)
{
    const ZipEntry &entry = item.entry;
    const qint64 declared = entry.uncompressedSize;
    ChunkReader reader(archiveFd, item.dataOffset, entry.compressedSize);
    QByteArray input;
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 written = 0;
    auto cancelled = [&isCancelled] { return isCancelled && isCancelled(); };
    auto deliver = [&](const char *data, qint64 length) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(data), size_t(length));
        written += length;
        return sink(data, length);
    };

    if (entry.compressionMethod == 0) {
        while (!reader.atEnd()) {
            if (cancelled())
                return Outcome::cancelled;
            if (!reader.next(input)) {
                error = ArchiveError::invalidZipFile();
                return Outcome::failed;
            }
            if (!deliver(input.constData(), input.size()))
                return Outcome::stopped;
        }
    } else {
        // Raw deflate (no zlib header), as zip stores it.
        InflateStream inflater;
        if (inflateInit2(&inflater.stream, -MAX_WBITS) != Z_OK) {
            error = ArchiveError::decompressionFailed();
            return Outcome::failed;
        }
        inflater.initialised = true;
        const auto output = std::make_unique<char[]>(size_t(chunkSize));
        bool ended = false;
        while (!ended) {
            if (cancelled())
                return Outcome::cancelled;
            if (inflater.stream.avail_in == 0) {
                if (reader.atEnd()) {
                    // The data ran out before the stream's end: it decodes short.
                    error = ArchiveError::decompressionFailed();
                    return Outcome::failed;
                }
                if (!reader.next(input)) {
                    error = ArchiveError::invalidZipFile();
                    return Outcome::failed;
                }
                inflater.stream.next_in = reinterpret_cast<Bytef *>(input.data());
                inflater.stream.avail_in = uInt(input.size());
            }
            inflater.stream.next_out = reinterpret_cast<Bytef *>(output.get());
            inflater.stream.avail_out = uInt(chunkSize);
            const int status = inflate(&inflater.stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                error = ArchiveError::decompressionFailed();
                return Outcome::failed;
            }
            const qint64 produced = chunkSize - inflater.stream.avail_out;
            // More than declared is never written: the entry lies about its size.
            if (written + produced > declared) {
                error = ArchiveError::decompressionFailed();
                return Outcome::failed;
            }
            if (produced > 0 && !deliver(output.get(), produced))
                return Outcome::stopped;
            ended = status == Z_STREAM_END;
            if (status == Z_BUF_ERROR && inflater.stream.avail_in != 0) {
                error = ArchiveError::decompressionFailed();
                return Outcome::failed;
            }
        }
    }
    if (written != declared) {
        error = ArchiveError::decompressionFailed();
        return Outcome::failed;
    }
    if (crc != entry.crc32) {
        error = ArchiveError::invalidZipFile();
        return Outcome::failed;
    }
    return Outcome::written;
}
