#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The plan of one extraction: the hidden folder the extractor writes into, beside the archive,
// and the name the result gets there.
struct ArchiveExtractionDestination
{
    // ArchiveWorkingName::forExtraction(), in the archive's folder; made by the caller.
    QUrl targetURL;
    // Named after the archive's single top-level entry, else after the archive without its
    // extension; made unique with " 1", " 2", ... when planned.
    QUrl finalURL;
    // What is selected after success: finalURL.
    std::optional<QUrl> successSelectionURL;
    // The archive's only top-level entry (macOS metadata not counted), when it has one.
    std::optional<QString> singleRootEntryName;
};
