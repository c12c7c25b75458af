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

    enum class Outcome { written, cancelled, failed };

    // displayPath names the file in a write failure.
    static Outcome stream(int archiveFd, const ZipExtractionItem &item, int outputFd, const QString &displayPath,
                          const std::function<bool()> &isCancelled, ArchiveError &error);
};
