#pragma once

#include "browser/FileItem.h"
#include "platform/CancelToken.h"

#include <QString>

// The two folder-tree walks of the search field: by name (any entry whose name contains the
// text, ignoring case) and by text content (files of up to 5,000,000 bytes whose UTF-8 text
// contains the text, ignoring case and diacritics). Hidden entries are skipped, package
// contents are searched, the folder itself may be a symbolic link but links below it are never
// followed. Synchronous: runs on a worker.
class FolderTreeSearch
{
public:
    enum class Kind { Names, Contents };

    static constexpr int resultLimit = 1000;

    // The items found, in walk order, at most resultLimit; what was found so far when cancel
    // was set; empty when folder cannot be listed.
    static FileItemList run(Kind kind, const QString &text, const QByteArray &folder, const CancelToken &cancel);
};
