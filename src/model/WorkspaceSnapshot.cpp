#include "model/WorkspaceSnapshot.h"

#include "model/UuidText.h"
#include "platform/L10n.h"

namespace {

// The first tab whose id equals id as text.
template <typename Tabs>
auto findTab(Tabs &tabs, const QString &id) -> decltype(tabs.begin())
{
    return std::find_if(tabs.begin(), tabs.end(), [&](const auto &tab) { return tab.id == id; });
}

} // namespace

std::optional<WorkspaceSnapshot::PaneTabs> &WorkspaceSnapshot::tabsAt(WorkspaceActivePane position)
{
    switch (position) {
    case WorkspaceActivePane::left:
        return leftPaneTabs;
    case WorkspaceActivePane::right:
        return rightPaneTabs;
    case WorkspaceActivePane::bottom:
        break;
    }
    return bottomPaneTabs;
}

const std::optional<WorkspaceSnapshot::PaneTabs> &WorkspaceSnapshot::tabsAt(WorkspaceActivePane position) const
{
    return const_cast<WorkspaceSnapshot *>(this)->tabsAt(position);
}

std::optional<QString> &WorkspaceSnapshot::activeTabIDAt(WorkspaceActivePane position)
{
    switch (position) {
    case WorkspaceActivePane::left:
        return activeLeftPaneTabID;
    case WorkspaceActivePane::right:
        return activeRightPaneTabID;
    case WorkspaceActivePane::bottom:
        break;
    }
    return activeBottomPaneTabID;
}

const std::optional<QString> &WorkspaceSnapshot::activeTabIDAt(WorkspaceActivePane position) const
{
    return const_cast<WorkspaceSnapshot *>(this)->activeTabIDAt(position);
}

void WorkspaceSnapshot::setTopLevelPane(WorkspaceActivePane position, const WorkspacePaneSnapshot &pane)
{
    switch (position) {
    case WorkspaceActivePane::left:
        leftPane = pane;
        return;
    case WorkspaceActivePane::right:
        rightPane = pane;
        return;
    case WorkspaceActivePane::bottom:
        bottomPane = pane;
        return;
    }
}

WorkspacePaneSnapshot WorkspaceSnapshot::activePaneSnapshot(WorkspaceActivePane position) const
{
    const auto &tabs = tabsAt(position);
    const auto &activeID = activeTabIDAt(position);
    if (tabs && !tabs->isEmpty() && activeID) {
        const auto tab = findTab(*tabs, *activeID);
        if (tab != tabs->end())
            return tab->pane;
    }
    switch (position) {
    case WorkspaceActivePane::left:
        return leftPane;
    case WorkspaceActivePane::right:
        return rightPane;
    case WorkspaceActivePane::bottom:
        break;
    }
    return bottomPane.value_or(leftPane);
}

void WorkspaceSnapshot::setActiveTabPane(const WorkspacePaneSnapshot &pane, WorkspaceActivePane position,
                                         const Clock &clock)
{
    auto &tabs = tabsAt(position);
    const auto &activeID = activeTabIDAt(position);
    if (!tabs || tabs->isEmpty() || !activeID)
        return;
    const auto tab = findTab(*tabs, *activeID);
    if (tab == tabs->end())
        return;
    tab->pane = pane;
    tab->updatedAt = clock.now();
}

QString WorkspaceSnapshot::newTabTitle(const QString &directoryPath, WorkspaceActivePane position)
{
    QString path = directoryPath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    const QString component = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!component.isEmpty())
        return component;
    switch (position) {
    case WorkspaceActivePane::left:
        return L10n::text(QStringLiteral("pane.left"));
    case WorkspaceActivePane::right:
        return L10n::text(QStringLiteral("pane.right"));
    case WorkspaceActivePane::bottom:
        break;
    }
    return L10n::text(QStringLiteral("pane.bottom"));
}

void WorkspaceSnapshot::ensurePaneTabs(WorkspaceActivePane position, const Clock &clock)
{
    const QDateTime created = clock.now();
    WorkspacePaneSnapshot base;
    switch (position) {
    case WorkspaceActivePane::left:
        base = leftPane;
        break;
    case WorkspaceActivePane::right:
        base = rightPane;
        break;
    case WorkspaceActivePane::bottom:
        if (bottomPane)
            base = *bottomPane;
        else if (isThreePaneMode)
            base = leftPane;
        else
            return;
        break;
    }

    PaneTabs tabs = tabsAt(position).value_or(PaneTabs());
    if (tabs.isEmpty())
        tabs.append({UuidText::make(), newTabTitle(base.directoryPath, position), base, created, created});
    if (tabs.size() > paneTabLimit)
        tabs.resize(paneTabLimit);
    tabsAt(position) = tabs;

    auto &activeID = activeTabIDAt(position);
    if (!activeID || findTab(tabs, *activeID) == tabs.end())
        activeID = tabs.first().id;

    if (position == WorkspaceActivePane::bottom)
        bottomPane = base;
    // The top-level pane always wins over what the active tab had stored.
    setActiveTabPane(base, position, clock);
}

void WorkspaceSnapshot::modifyShownPane(WorkspaceActivePane position, const PaneChange &change, const Clock &clock)
{
    ensurePaneTabs(position, clock);
    WorkspacePaneSnapshot pane = activePaneSnapshot(position);
    change(pane);
    setTopLevelPane(position, pane);
    setActiveTabPane(pane, position, clock);
}

void WorkspaceSnapshot::modifyPane(WorkspaceActivePane position, const std::optional<QString> &tabID,
                                   const PaneChange &change, const Clock &clock)
{
    if (!tabID) {
        modifyShownPane(position, change, clock);
        return;
    }
    normalize(clock);
    const QDateTime changed = clock.now();
    if (position == WorkspaceActivePane::bottom && !isThreePaneMode)
        return;
    auto &tabs = tabsAt(position);
    if (!tabs) {
        modifyShownPane(position, change, clock);
        return;
    }
    const auto tab = findTab(*tabs, *tabID);
    if (tab == tabs->end()) {
        modifyShownPane(position, change, clock);
        return;
    }
    WorkspacePaneSnapshot pane = tab->pane;
    change(pane);
    tab->pane = pane;
    tab->updatedAt = changed;
    setTopLevelPane(position, activePaneSnapshot(position));
}

void WorkspaceSnapshot::setPaneMode(WorkspaceActivePane position, const std::optional<QString> &tabID,
                                    InitialPaneMode mode, const Clock &clock)
{
    modifyPane(
        position, tabID,
        [mode](WorkspacePaneSnapshot &pane) {
            if (mode == InitialPaneMode::dropZone) {
                pane.isDropZoneMode = true;
                if (!pane.dropZoneViewMode)
                    pane.dropZoneViewMode = pane.viewMode == 0 ? 0 : 1;
                return;
            }
            pane.isDropZoneMode = false;
            pane.viewMode = rawValue(mode);
        },
        clock);
}

void WorkspaceSnapshot::normalize(const Clock &clock)
{
    ensurePaneTabs(WorkspaceActivePane::left, clock);
    ensurePaneTabs(WorkspaceActivePane::right, clock);
    if (isThreePaneMode) {
        ensurePaneTabs(WorkspaceActivePane::bottom, clock);
    } else {
        bottomPaneTabs.reset();
        activeBottomPaneTabID.reset();
    }
}

QList<WorkspaceSnapshot> WorkspaceSnapshot::normalizeWorkspaces(const QList<WorkspaceSnapshot> &workspaces,
                                                                const Clock &clock)
{
    QList<WorkspaceSnapshot> result;
    result.reserve(workspaces.size());
    for (WorkspaceSnapshot workspace : workspaces) {
        workspace.normalize(clock);
        result.append(std::move(workspace));
    }
    return result;
}

namespace {

QJsonArray tabsToJson(const WorkspaceSnapshot::PaneTabs &tabs, StrictJson::Writer &writer)
{
    QJsonArray array;
    for (const auto &tab : tabs)
        array.append(tab.toJson(writer));
    return array;
}

bool readTabs(const QJsonValue &value, WorkspaceSnapshot::PaneTabs &out)
{
    return StrictJson::toList(value, out, WorkspacePaneTabSnapshot::read);
}

bool readActivePane(const QJsonValue &value, WorkspaceActivePane &out)
{
    QString text;
    if (!StrictJson::toString(value, text))
        return false;
    const auto pane = workspaceActivePaneFromRawValue(text);
    if (!pane)
        return false;
    out = *pane;
    return true;
}

} // namespace

QJsonObject WorkspaceSnapshot::toJson(StrictJson::Writer &writer) const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("leftPane"), leftPane.toJson()},
        {QStringLiteral("rightPane"), rightPane.toJson()},
        {QStringLiteral("isThreePaneMode"), isThreePaneMode},
        {QStringLiteral("activePane"), rawValue(activePane)},
        {QStringLiteral("topPanesHeight"), writer.number(topPanesHeight)},
        {QStringLiteral("bottomPaneHeight"), writer.number(bottomPaneHeight)},
        {QStringLiteral("leftPaneWidth"), writer.number(leftPaneWidth)},
        {QStringLiteral("rightPaneWidth"), writer.number(rightPaneWidth)},
        {QStringLiteral("createdAt"), writer.date(createdAt)},
        {QStringLiteral("updatedAt"), writer.date(updatedAt)},
    };
    if (bottomPane)
        object.insert(QStringLiteral("bottomPane"), bottomPane->toJson());
    if (preferredWindowWidth)
        object.insert(QStringLiteral("preferredWindowWidth"), writer.number(*preferredWindowWidth));
    if (preferredWindowHeight)
        object.insert(QStringLiteral("preferredWindowHeight"), writer.number(*preferredWindowHeight));
    if (leftPaneTabs)
        object.insert(QStringLiteral("leftPaneTabs"), tabsToJson(*leftPaneTabs, writer));
    if (rightPaneTabs)
        object.insert(QStringLiteral("rightPaneTabs"), tabsToJson(*rightPaneTabs, writer));
    if (bottomPaneTabs)
        object.insert(QStringLiteral("bottomPaneTabs"), tabsToJson(*bottomPaneTabs, writer));
    if (activeLeftPaneTabID)
        object.insert(QStringLiteral("activeLeftPaneTabID"), *activeLeftPaneTabID);
    if (activeRightPaneTabID)
        object.insert(QStringLiteral("activeRightPaneTabID"), *activeRightPaneTabID);
    if (activeBottomPaneTabID)
        object.insert(QStringLiteral("activeBottomPaneTabID"), *activeBottomPaneTabID);
    return object;
}

bool WorkspaceSnapshot::read(const QJsonValue &value, WorkspaceSnapshot &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    WorkspaceSnapshot w;
    using J = StrictJson;
    const bool ok = J::required(o, QStringLiteral("id"), w.id, J::toString)
        && J::required(o, QStringLiteral("name"), w.name, J::toString)
        && J::required(o, QStringLiteral("leftPane"), w.leftPane, WorkspacePaneSnapshot::read)
        && J::required(o, QStringLiteral("rightPane"), w.rightPane, WorkspacePaneSnapshot::read)
        && J::optional(o, QStringLiteral("bottomPane"), w.bottomPane, WorkspacePaneSnapshot::read)
        && J::required(o, QStringLiteral("isThreePaneMode"), w.isThreePaneMode, J::toBool)
        && J::required(o, QStringLiteral("activePane"), w.activePane, readActivePane)
        && J::required(o, QStringLiteral("topPanesHeight"), w.topPanesHeight, J::toNumber)
        && J::required(o, QStringLiteral("bottomPaneHeight"), w.bottomPaneHeight, J::toNumber)
        && J::required(o, QStringLiteral("leftPaneWidth"), w.leftPaneWidth, J::toNumber)
        && J::required(o, QStringLiteral("rightPaneWidth"), w.rightPaneWidth, J::toNumber)
        && J::optional(o, QStringLiteral("preferredWindowWidth"), w.preferredWindowWidth, J::toNumber)
        && J::optional(o, QStringLiteral("preferredWindowHeight"), w.preferredWindowHeight, J::toNumber)
        && J::optional(o, QStringLiteral("leftPaneTabs"), w.leftPaneTabs, readTabs)
        && J::optional(o, QStringLiteral("rightPaneTabs"), w.rightPaneTabs, readTabs)
        && J::optional(o, QStringLiteral("bottomPaneTabs"), w.bottomPaneTabs, readTabs)
        && J::optional(o, QStringLiteral("activeLeftPaneTabID"), w.activeLeftPaneTabID, J::toString)
        && J::optional(o, QStringLiteral("activeRightPaneTabID"), w.activeRightPaneTabID, J::toString)
        && J::optional(o, QStringLiteral("activeBottomPaneTabID"), w.activeBottomPaneTabID, J::toString)
        && J::required(o, QStringLiteral("createdAt"), w.createdAt, J::toDate)
        && J::required(o, QStringLiteral("updatedAt"), w.updatedAt, J::toDate);
    if (!ok)
        return false;
    out = std::move(w);
    return true;
}

std::optional<QByteArray> WorkspaceSnapshot::encodeList(const QList<WorkspaceSnapshot> &workspaces)
{
    StrictJson::Writer writer;
    QJsonArray array;
    for (const WorkspaceSnapshot &workspace : workspaces)
        array.append(workspace.toJson(writer));
    if (!writer.ok())
        return std::nullopt;
    return StrictJson::serialize(array);
}

std::optional<QList<WorkspaceSnapshot>> WorkspaceSnapshot::decodeList(const QByteArray &json)
{
    const auto parsed = StrictJson::parse(json);
    QList<WorkspaceSnapshot> workspaces;
    if (!parsed || !StrictJson::toList(*parsed, workspaces, WorkspaceSnapshot::read))
        return std::nullopt;
    return workspaces;
}
