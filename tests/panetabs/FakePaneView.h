#pragma once

#include "panetabs/PaneTabViewState.h"
#include "platform/FilePath.h"
#include "platform/Scheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

// A pane as its tabs see it: a model that navigates only to folders that exist, a selection that
// a scheduled selection makes one scheduler turn later, drop-zone mode that remembers the folder
// and view it left, and a column view whose selected chain follows restores. Records the calls.
class FakePaneView : public PaneTabViewState
{
public:
    explicit FakePaneView(Scheduler &scheduler, const QString &folderPath = QDir::homePath())
        : m_scheduler(scheduler)
    {
        folder = QUrl::fromLocalFile(folderPath);
    }

    // State a test reads and sets.
    bool model = true;
    std::optional<QUrl> savedNormal;
    std::optional<QUrl> initial;
    std::optional<ViewMode> savedNormalMode;
    bool dropZone = false;
    int dropZoneMode = 1;
    QByteArray dropZoneFolder = "/nonexistent-drop-zone";
    ViewMode mode = ViewMode::list;
    QUrl folder;
    QList<QUrl> selection;
    QUrl activeDirectory;
    bool header = true;
    QList<PaneTabDisplayItem> shownItems;
    std::optional<QString> shownSelectedID;
    int beeps = 0;
    int activeSuppressions = 0;
    // A view that drops programmatic selections (a folder still loading, a lost selection).
    bool ignoresSelections = false;
    bool columnShown = false;
    QList<QUrl> columnChain;
    QStringList calls;
    // Runs on every navigation, for panes that change under a command.
    std::function<void()> onNavigate;
    // The column view's state in memory: what a capture gives, and what restores were asked for.
    std::optional<RuntimeColumnSnapshot> runtimeState;
    QList<RuntimeColumnSnapshot> restoredRuntimeStates;
    bool refusesRuntimeRestore = false;
    QList<bool> keptColumnsThroughNavigation;
    QList<QDateTime> columnItemsReloadSuppressedUntil;

    bool hasModel() const override { return model; }
    std::optional<QUrl> savedNormalURL() const override { return savedNormal; }
    std::optional<QUrl> initialURL() const override { return initial; }
    std::optional<ViewMode> savedNormalViewMode() const override { return savedNormalMode; }
    bool isDropZoneMode() const override { return dropZone; }
    int dropZoneViewMode() const override { return dropZoneMode; }
    QByteArray dropZoneFolderPath() const override { return dropZoneFolder; }
    ViewMode viewMode() const override { return mode; }
    QList<QUrl> selectedURLs() const override { return selection; }
    QUrl activeDirectoryURL() const override { return activeDirectory; }
    QUrl effectiveDirectoryURL() const override { return dropZone && savedNormal ? *savedNormal : folder; }

    bool isColumnViewShown() const override { return columnShown; }
    std::optional<PaneColumnPlace> columnDeepestSelection() const override
    {
        if (columnChain.isEmpty())
            return std::nullopt;
        return PaneColumnPlace{columnChain.last(), activeDirectory};
    }
    PaneColumnPlace columnCurrentFolder() const override
    {
        if (columnChain.isEmpty())
            return {std::nullopt, activeDirectory};
        return {columnChain.last(), activeDirectory};
    }
    QList<QUrl> columnSelectedURLChain() const override { return columnChain; }
    QList<QUrl> columnEffectiveSelectionChain() const override { return columnChain; }
    void columnRestorePath(const QUrl &path) override
    {
        calls << QStringLiteral("columnRestorePath");
        activeDirectory = path;
    }
    void columnRestoreSelectionChain(const QList<QUrl> &chain) override
    {
        calls << QStringLiteral("columnRestoreSelectionChain");
        if (!ignoresSelections)
            columnChain = chain;
    }
    void setColumnSelectionReportsSuppressed(bool suppressed) override
    {
        calls << (suppressed ? QStringLiteral("suppressColumnReports") : QStringLiteral("allowColumnReports"));
    }

    std::optional<RuntimeColumnSnapshot> captureColumnRuntimeSnapshot() const override
    {
        return columnShown ? runtimeState : std::nullopt;
    }
    bool restoreColumnRuntimeSnapshot(const RuntimeColumnSnapshot &snapshot) override
    {
        calls << QStringLiteral("restoreRuntime");
        if (refusesRuntimeRestore)
            return false;
        restoredRuntimeStates << snapshot;
        runtimeState = snapshot;
        activeDirectory = snapshot.activeDirectoryURL.value_or(snapshot.columnURLs.constLast());
        return true;
    }
    void keepRestoredColumnsThroughNavigation(bool keep) override { keptColumnsThroughNavigation << keep; }
    void suppressColumnItemsReloadUntil(const QDateTime &until) override { columnItemsReloadSuppressedUntil << until; }

    void changeViewMode(ViewMode newMode) override
    {
        calls << QStringLiteral("viewMode %1").arg(int(newMode));
        mode = newMode;
    }
    void navigate(const QUrl &url) override
    {
        calls << QStringLiteral("navigate ") + FilePath::displayText(FilePath::fromUrl(url));
        if (onNavigate)
            onNavigate();
        if (!QFileInfo(FilePath::displayText(FilePath::fromUrl(url))).isDir())
            return;
        folder = url;
        selection.clear();
        activeDirectory = mode == ViewMode::column ? url : QUrl();
    }
    void enterDropZoneMode() override
    {
        calls << QStringLiteral("enterDropZone");
        savedNormal = folder;
        savedNormalMode = mode;
        dropZone = true;
    }
    void exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation) override
    {
        calls << QStringLiteral("exitDropZone %1 %2").arg(viewModeOverride ? int(*viewModeOverride) : -1).arg(restoreLocation);
        dropZone = false;
        mode = viewModeOverride.value_or(savedNormalMode.value_or(mode));
        if (restoreLocation && savedNormal)
            folder = *savedNormal;
        savedNormal.reset();
        savedNormalMode.reset();
    }
    void switchDropZoneViewMode(int newMode) override
    {
        calls << QStringLiteral("dropZoneViewMode %1").arg(newMode);
        dropZoneMode = newMode;
    }
    void scheduleSelection(const QList<QUrl> &urls, int restoreSequence, std::function<void()> completion) override
    {
        calls << QStringLiteral("scheduleSelection %1").arg(restoreSequence);
        m_scheduler.after(0, &m_context, [this, urls, completion] {
            selectURLsInCurrentView(urls, false, false);
            if (completion)
                completion();
        });
    }
    void selectURLsInCurrentView(const QList<QUrl> &urls, bool, bool) override
    {
        calls << QStringLiteral("select");
        if (!ignoresSelections)
            selection = urls;
    }
    bool isActivePane() const override { return true; }
    std::shared_ptr<void> suppressActivation() override
    {
        ++activeSuppressions;
        return std::shared_ptr<void>(nullptr, [this](void *) { --activeSuppressions; });
    }
    bool hasHeader() const override { return header; }
    void showTabs(const QList<PaneTabDisplayItem> &items, const std::optional<QString> &selectedID) override
    {
        shownItems = items;
        shownSelectedID = selectedID;
    }
    void beep() override { ++beeps; }

private:
    Scheduler &m_scheduler;
    QObject m_context;
};
