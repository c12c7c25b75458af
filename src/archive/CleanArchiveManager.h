#pragma once

#include "fileops/FileError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class ToolProcess;
class WorkingItemClaim;

// Turns a set of items into one zip archive by running the system's zip tool: it decides which
// paths go into the archive, hands the tool that list on its standard input, reports progress
// member by member from the tool's output, and turns the exit status into a result. The tool
// writes into a locked working folder beside the archive; the archive leaves it under the name
// given, still locked, once the tool has succeeded. "Clean"
// leaves macOS metadata out (".DS_Store", "._" files and the volume bookkeeping folders).
//
// Member paths are bytes relative to the working folder (the deepest folder that holds every
// item), so names that are not UTF-8 are archived exactly. The member list is sorted by bytes.
//
// Threads: compress() blocks its caller until the tool has exited; never call it on the main
// thread. The shared instance holds nothing that changes, so compressions may run at once.
class CleanArchiveManager
{
public:
    struct CompressResult
    {
        bool succeeded = false;
        QString message;
        // Members left out because a name with a line break cannot travel in the list.
        QList<QByteArray> skippedMembers;
        // A finished archive's claim (see PartialFiles), held until the caller has given it its
        // final name or removed it: until then a listing of its folder must not take it for the
        // leftover of a killed program, and after a kill its record proves it one.
        std::shared_ptr<const WorkingItemClaim> archiveLock = nullptr;
    };

    struct CompressCallbacks
    {
        // With the running tool right after its start; with null when the run has ended (also
        // when the walk or the start failed).
        std::function<void(const std::shared_ptr<ToolProcess> &)> onProcessChange;
        // Asked before the tool starts and after it has exited, never while it runs.
        std::function<bool()> isCancelled;
        // Each listed member the tool reports as added, once, with its size; runs on the
        // compressing thread with the output lock held: keep it short.
        std::function<void(const QByteArray &member, qint64 byteCount)> onMemberAdded;
    };

    static CleanArchiveManager &shared();

    CleanArchiveManager();

    // password: given and not empty means an encrypted archive; it reaches the tool only on its
    // terminal (never its command line or environment).
    CompressResult compress(const QList<QUrl> &items, const QUrl &archiveURL,
                            const std::optional<QString> &password, bool clean,
                            const CompressCallbacks &callbacks = {}) const;

    // The walk: the sorted member paths of the items; error is set by the first failure (an
    // item that cannot be read or has vanished), and then the list is empty.
    QList<QByteArray> collectMemberPaths(const QList<QUrl> &items, bool clean, FileError &error) const;
    FileError addMemberPaths(const QByteArray &item, const QByteArray &base, bool clean,
                             std::set<QByteArray> &members) const;
    bool isExcludedMember(const QByteArray &path, const QByteArray &base) const;
    // base and path standardised; path's part below base, or its last component when it is
    // not below base.
    static QByteArray relativeMemberPath(const QByteArray &base, const QByteArray &path);
    // The working folder of a call: the deepest folder holding every item (the first item's
    // folder when they are all in one folder).
    static QByteArray baseFolder(const QList<QByteArray> &itemPaths);
    // Member path to byte count: a regular file's size, 0 for anything else.
    static QHash<QByteArray, qint64> memberByteSizes(const QList<QByteArray> &members, const QByteArray &base);

    const QSet<QByteArray> &excludedMacJunkDirectoryNames() const { return m_excludedMacJunkDirectoryNames; }

    // The zip tool; tests of the start failure point it elsewhere.
    void setZipProgram(const QString &program) { m_zipProgram = program; }

private:
    // A new private folder for the zip tool in folder (mode 0700, an unguessable name): its path,
    // or empty with errno set.
    static QByteArray makeScratchFolder(const QByteArray &folder);
    // Adds the zip tool's scratch file, found in the scratch folder as the tool makes it, to the
    // folder's record, as the tool starts a member until it is there; false while no single
    // scratch file of the tool is (logged when reportMiss).
    static bool recordToolScratchFile(WorkingItemClaim &scratchClaim, bool reportMiss);
    // The tool's archive, made in the scratch folder, claimed and moved to archivePath.
    static CompressResult finishArchive(const QByteArray &scratchArchive, const QByteArray &archivePath,
                                        const QString &output, const QList<QByteArray> &skipped);
    FileError walkFolder(const QByteArray &folder, const QByteArray &base, bool clean,
                         std::set<QByteArray> &members) const;

    const QSet<QByteArray> m_excludedMacJunkDirectoryNames;
    QString m_zipProgram = QStringLiteral("/usr/bin/zip");
};
