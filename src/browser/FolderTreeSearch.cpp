#include "browser/FolderTreeSearch.h"

#include "platform/FileContentMatcher.h"
#include "platform/FilePath.h"
#include "platform/FileTreeWalker.h"
#include "platform/TextMatcher.h"


namespace {

// The item keeps the entry's exact bytes, so a hit always names the file that matched.
FileItemPtr itemAt(const QByteArray &path)
{
    return FileItem::make(FilePath::toUrl(path));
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

FileItemList FolderTreeSearch::run(Kind kind, const QString &text, const QByteArray &path, const CancelToken &cancel)
{
    return kind == Kind::Names ? searchNames(text, path, cancel) : searchContents(text, path, cancel);
}
