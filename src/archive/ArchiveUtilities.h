#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>
#include <sys/types.h>

class ArchiveProcessRegistry;

// Small shared routines of the archive code; they keep no state and run on their caller's
// thread.
namespace ArchiveUtilities {

// Whether the unzip tool's test of the archive asks for a password. The test runs with no
// terminal, so the tool reports "unable to get password" instead of asking. False when the tool
// cannot be started, the archive tests clean or isCancelled answers true. The test reads the
// whole archive, which takes long for a large one: while it runs the tool is entered in registry
// under operationID, so that the operation's Cancel stops it. Blocks until the tool has exited:
// workers only.
bool isPasswordProtectedArchive(const QUrl &archiveURL,
                                const QString &unzipProgram = QStringLiteral("/usr/bin/unzip"),
                                ArchiveProcessRegistry *registry = nullptr, const QUuid &operationID = {},
                                const std::function<bool()> &isCancelled = {});
// Whether the tool's output mentions a password or encryption, in any case.
bool outputIndicatesEncryptedArchive(const QString &output);

// Bytes of one item: a file's size, a folder's regular files summed (hidden ones included,
// links not followed, package contents below it left out). Unreadable parts count 0.
qint64 itemByteCount(const QUrl &url);
// The items' bytes summed, at least 1. Walks folders: workers only.
qint64 totalByteCount(const QList<QUrl> &urls);

// The text trimmed of white space and line ends, or the localised text of key when nothing is
// left.
QString trimmedNameOrLocalizedDefault(const std::optional<QString> &text, const QString &key);

// The name without its last extension: "report.pdf" gives "report", "backup.tar.gz" gives
// "backup.tar", "Release 1.5" gives "Release 1"; a leading dot starts no extension.
QByteArray nameWithoutExtension(const QByteArray &name);

// Removes a file or a folder with its contents; failures (a missing item too) are ignored.
// Links are removed, never followed. Walks folders: workers only.
void removeItemIgnoringErrors(const QUrl &url);

// Removes every item named "__MACOSX" at or below root (the root itself included), deepest
// first; one found is removed whole, without looking inside it. Links are removed, never
// followed, and the contents of packages are not searched. Failures are ignored. Workers only.
void removeMacOSXFolders(const QUrl &root);

// Whether any name at or below root is not valid UTF-8 (links are not followed). Workers only.
bool containsNonUTF8Names(const QByteArray &root);

// The mode a folder made now with mode 0777 would get: 0777 less the process's umask, read
// without changing it.
mode_t defaultFolderMode();

} // namespace ArchiveUtilities
