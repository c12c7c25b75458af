#include "browser/ArchiveTemporaryFiles.h"

#include <QStringView>

bool ArchiveTemporaryFiles::hasScratchName(const QString &name)
{
    const QList<uint> characters = QStringView(name).toUcs4();
    if (characters.size() != 8 || characters[0] != 'z' || characters[1] != 'i')
        return false;
    for (qsizetype i = 2; i < characters.size(); ++i) {
        if (!QChar::isLetterOrNumber(char32_t(characters[i])))
            return false;
    }
    return true;
}

bool ArchiveTemporaryFiles::isInFlightArchiveTemporaryFile(const QUrl &url)
{
    // No compression can be running before the progress tracker exists.
    Q_UNUSED(url);
    return false;
}
