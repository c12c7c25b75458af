#include "browser/FolderTreeSearch.h"

#include "platform/FileContentMatcher.h"
#include "platform/FileTreeWalker.h"
#include "platform/TextMatcher.h"

#include <QFile>

namespace {

FileItemPtr itemAt(const QByteArray &path)
{
    return FileItem::make(QUrl::fromLocalFile(QFile::decodeName(path)));
}

FileItemList searchNames(const QString &text, const QByteArray &folder, const CancelToken &cancel)
{
    const TextMatcher matcher(text, TextMatcher::Mode::IgnoreCase);
    FileItemList found;
    FileTreeWalker::walk(folder, cancel, [&](const FileTreeWalker::Entry &entry) {
        if (matcher.matchesName(entry.name))
            found.append(itemAt(entry.path));
        return found.size() < FolderTreeSearch::resultLimit;
    });
    return found;
}

FileItemList searchContents(const QString &text, const QByteArray &folder, const CancelToken &cancel)
{
    const FileContentMatcher matcher(TextMatcher(text, TextMatcher::Mode::IgnoreCaseAndDiacritics));
    FileItemList found;
    FileTreeWalker::walk(folder, cancel, [&](const FileTreeWalker::Entry &entry) {
        if (entry.type != FileTreeWalker::Type::File)
            return true;
        if (matcher.fileMatches(entry.path))
            found.append(itemAt(entry.path));
        return found.size() < FolderTreeSearch::resultLimit;
    });
    return found;
}

} // namespace

FileItemList FolderTreeSearch::run(Kind kind, const QString &text, const QString &folder, const CancelToken &cancel)
{
    const QByteArray path = QFile::encodeName(folder);
    return kind == Kind::Names ? searchNames(text, path, cancel) : searchContents(text, path, cancel);
}
