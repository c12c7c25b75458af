#pragma once

#include "archive/ArchiveError.h"
#include "archive/ZipExtractionCheck.h"

#include <functional>

// Copies one entry's data from the archive to an open file, stored or raw-deflated, in fixed
// chunks so memory stays flat whatever the entry's size. It never writes past the declared
// size, needs a deflate stream to end exactly there, and checks the CRC-32. The cancellation
// test is asked before every chunk.
class ZipEntryStreamer
{
public:
    static constexpr qint64 chunkSize = 256 * 1024;

    enum class Outcome { written, cancelled, failed, stopped };

    // Takes the entry's data in order, a chunk at a time; false stops the stream.
    using Sink = std::function<bool(const char *data, qint64 length)>;

    // displayPath names the file in a write failure.
    static Outcome stream(int archiveFd, const ZipExtractionItem &item, int outputFd, const QString &displayPath,
                          const std::function<bool()> &isCancelled, ArchiveError &error);
    // Hands the data to sink instead; stopped when the sink stopped it (error is then untouched).
    static Outcome stream(int archiveFd, const ZipExtractionItem &item, const Sink &sink,
                          const std::function<bool()> &isCancelled, ArchiveError &error);
};
