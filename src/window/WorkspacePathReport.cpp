#include "window/WorkspacePathReport.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QDir>
#include <QFile>

namespace WorkspacePathReport {

namespace {
QString paneName(InitialPaneTarget target)
{
    switch (target) {
    case InitialPaneTarget::left:
        return L10n::text(QStringLiteral("pane.left"));
    case InitialPaneTarget::right:
        return L10n::text(QStringLiteral("pane.right"));
    case InitialPaneTarget::bottom:
        return L10n::text(QStringLiteral("pane.bottom"));
    }
    return {};
}
} // namespace

QString displayPath(const QString &storedPath)
{
    QString path = QDir::isAbsolutePath(storedPath) ? storedPath : QDir::currentPath() + QLatin1Char('/') + storedPath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString makePathReplacementReport(const QList<WorkspacePathReplacement> &replacements,
                                  const QList<WorkspaceSelectionAdjustment> &adjustments)
{
    QStringList sections;
    if (!replacements.isEmpty()) {
        QStringList lines{L10n::text(QStringLiteral("workspace.pathReplaced.section.directory"))};
        for (const WorkspacePathReplacement &replacement : replacements) {
            lines.append(QStringLiteral("・") + paneName(replacement.pane) + QStringLiteral(": ")
                         + displayPath(replacement.oldPath) + QStringLiteral(" -> ") + displayPath(replacement.newPath));
        }
        sections.append(lines.join(QLatin1Char('\n')));
    }
    QStringList lines;
    for (const WorkspaceSelectionAdjustment &adjustment : adjustments) {
        const QString pane = paneName(adjustment.pane);
        if (adjustment.removedSelectionCount > 0) {
            lines.append(L10n::format(L10n::countKey(QStringLiteral("workspace.pathReplaced.selectionRemovedFormat"),
                                                     adjustment.removedSelectionCount),
                                      {pane, QLocale().toString(adjustment.removedSelectionCount)}));
        }
        if (adjustment.reassignedSelectionCount > 0) {
            lines.append(L10n::format(L10n::countKey(QStringLiteral("workspace.pathReplaced.selectionReassignedFormat"),
                                                     adjustment.reassignedSelectionCount),
                                      {pane, QLocale().toString(adjustment.reassignedSelectionCount)}));
        }
        if (adjustment.clearedActiveDirectoryPath) {
            lines.append(L10n::format(QStringLiteral("workspace.pathReplaced.activeDirectoryClearedFormat"),
                                      {pane, displayPath(*adjustment.clearedActiveDirectoryPath)}));
        }
    }
    if (!lines.isEmpty()) {
        lines.prepend(L10n::text(QStringLiteral("workspace.pathReplaced.section.selection")));
        sections.append(lines.join(QLatin1Char('\n')));
    }
    return sections.join(QStringLiteral("\n\n"));
}

QString workspaceMessage(const QString &workspaceName, const QString &report)
{
    return L10n::format(QStringLiteral("workspace.pathReplaced.workspace.messageFormat"), {workspaceName, report});
}

QString workspaceSetMessage(const QString &setName, const QStringList &sections)
{
    return L10n::format(QStringLiteral("workspace.pathReplaced.set.messageFormat"),
                        {setName, sections.join(QStringLiteral("\n\n"))});
}

} // namespace WorkspacePathReport
