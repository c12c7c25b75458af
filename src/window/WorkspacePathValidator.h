#pragma once

#include "model/InitialPaneTarget.h"
#include "model/WorkspacePaneSnapshot.h"
#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A stored pane folder that no longer exists and the folder shown in its place.
struct WorkspacePathReplacement
{
    InitialPaneTarget pane;
    QString oldPath;
    QString newPath;

    bool operator==(const WorkspacePathReplacement &) const = default;
};

// What happened to the selection and the open column folder of one pane.
struct WorkspaceSelectionAdjustment
{
    InitialPaneTarget pane;
    qint64 removedSelectionCount = 0;
    qint64 reassignedSelectionCount = 0;
    std::optional<QString> clearedActiveDirectoryPath;

    bool operator==(const WorkspaceSelectionAdjustment &) const = default;
};

// Checks the folders, selections and bookmarks a saved workspace names against the file system
// and repairs what is gone: a missing folder becomes its nearest existing ancestor, a selection
// that is gone or outside its folder is dropped or moved up, the selection bookmark is renewed,
// and a column folder that is gone is moved up or closed. It only looks at the disk (existence,
// bookmarks), never changes it.
class WorkspacePathValidator
{
public:
    struct Result
    {
        WorkspaceSnapshot snapshot;
        QList<WorkspacePathReplacement> replacements;
        QList<WorkspaceSelectionAdjustment> adjustments;
        bool changed = false;
    };
    struct SetResult
    {
        WorkspaceSetSnapshot set;
        QStringList sections;
        bool changed = false;
    };

    // keepPanesOnMissingVolumes: a pane whose folder lies on a volume that is not mounted now
    // stays as it is, so the copy written back still names the volume's folders.
    static Result validateWorkspaceSnapshot(const WorkspaceSnapshot &snapshot, bool keepPanesOnMissingVolumes = false);
    static SetResult validateWorkspaceSet(const WorkspaceSetSnapshot &set, bool keepPanesOnMissingVolumes = false);

    static void validateWorkspacePane(WorkspacePaneSnapshot &pane, InitialPaneTarget target, bool reportChanges,
                                      bool &changed, QList<WorkspacePathReplacement> &replacements,
                                      QList<WorkspaceSelectionAdjustment> &adjustments);
    static QString replacementDirectoryPath(const WorkspacePaneSnapshot &pane, InitialPaneTarget target,
                                            const std::optional<QString> &hint);
    static QString fallbackDirectoryPath(InitialPaneTarget target);

    // Path helpers; paths are stored text, standardised lexically against the current folder.
    static QString standardizedPath(const QString &path);
    static bool isPathSameOrInside(const QString &path, const QString &base);
    static std::optional<QString> nearestExistingDirectoryPath(const QString &path);
    static bool directoryExists(const QString &path);
    static QStringList uniqueStandardizedPaths(const QStringList &paths);
    static std::optional<QString> existingStandardizedPath(const QString &path);
    // The folder lies on a removable or /mnt volume whose mount folder is missing now.
    static bool isOnMissingVolume(const QString &path);
};
