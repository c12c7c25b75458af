#pragma once

#include <QString>
#include <QUrl>

// The scratch files that the zip tool leaves next to an archive it is writing ("zi" followed by
// six letters or digits). Listings leave them out only in folders where a compression is
// running, which the progress tracker knows.
class ArchiveTemporaryFiles
{
public:
    // True when name has the scratch-file form: exactly 8 characters, "zi", then six letters
    // or digits (Unicode letter and number properties).
    static bool hasScratchName(const QString &name);

    // True when url is such a scratch file in a folder that a running compression writes to.
    // Safe on any thread.
    static bool isInFlightArchiveTemporaryFile(const QUrl &url);
};
