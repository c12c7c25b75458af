#pragma once

#include "archive/ArchiveError.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

struct ZipExtractionItem;

// The own ZIP reader's extraction: writes an archive's entries into a folder the caller owns
// (a fresh, private temporary folder), without the unzip tool. The whole directory is checked
// first (ZipExtractionCheck), so a refused archive writes nothing. Entries become plain folders
// and files with default permissions; links are never made, and files are created with
// O_CREAT|O_EXCL|O_NOFOLLOW through descriptors of the folders made here, so nothing written
// can leave the destination. macOS metadata entries are left out.
//
// Blocks its caller until done: workers only. Touches no shared state.
class ZipArchiveExtractor
{
public:
    struct Result
    {
        bool succeeded = false;
        // The localised description of what stopped it; none on success and on cancel.
        std::optional<QString> message;
        ArchiveError error;
        bool cancelled = false;
        // Entries not written because of their names; each is a failure of the run.
        QStringList rejectedNames;
    };

    // isCancelled is asked before each entry and before each chunk of an entry's data.
    static Result extractArchive(const QByteArray &archivePath, const QByteArray &destinationFolder,
                                 const std::function<bool()> &isCancelled = {});

private:
    static ArchiveError writeItem(int archiveFd, int destinationFd, const ZipExtractionItem &item,
                                  const QByteArray &destinationFolder, QSet<QByteArray> &writtenFiles,
                                  const std::function<bool()> &isCancelled, bool &cancelled);
};
