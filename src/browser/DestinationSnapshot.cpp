#include "browser/DestinationSnapshot.h"

#include "platform/FilePath.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

QStringList graphemes(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result << text.mid(start, end - start);
        start = end;
    }
    return result;
}

bool isLetterOrNumber(const QString &grapheme)
{
    const QList<uint> codePoints = grapheme.toUcs4();
    return !codePoints.isEmpty() && QChar::isLetterOrNumber(char32_t(codePoints.first()));
}

} // namespace

DestinationSnapshot::DestinationSnapshot(std::map<QByteArray, DestinationMeta> destinations,
                                         QSet<QByteArray> compressionFolders)
    : m_destinations(std::move(destinations)), m_compressionFolders(std::move(compressionFolders))
{
}

bool DestinationSnapshot::hidesArchiveTemporaryFile(const QUrl &url) const
{
    if (m_compressionFolders.isEmpty())
        return false;
    const QByteArray path = FilePath::standardized(FilePath::fromUrl(url));
    // The tool's names are valid UTF-8; other bytes never match (they show as U+FFFD).
    if (!isArchiveTemporaryName(FilePath::displayText(FilePath::lastComponent(path))))
        return false;
    return m_compressionFolders.contains(FilePath::parent(path));
}

bool DestinationSnapshot::isArchiveTemporaryName(const QString &name)
{
    // Cheap checks first: listings ask this for every file.
    if (!name.startsWith(QLatin1String("zi")) || name.size() < 8)
        return false;
    const QStringList characters = graphemes(name);
    if (characters.size() != 8 || characters[0] != QLatin1String("z") || characters[1] != QLatin1String("i"))
        return false;
    for (qsizetype i = 2; i < characters.size(); ++i) {
        if (!isLetterOrNumber(characters[i]))
            return false;
    }
    return true;
}
