#include "model/Settings.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

namespace Key {
const QString showDevelopmentSupport = QStringLiteral("showDevelopmentSupport");
const QString showErrorToasts = QStringLiteral("showErrorToasts");
const QString showCompletionToasts = QStringLiteral("showCompletionToasts");
const QString completionNotificationThreshold = QStringLiteral("completionNotificationThreshold");
const QString notificationFolderDestination = QStringLiteral("notificationFolderDestination");
const QString appLanguage = QStringLiteral("appLanguage");
const QString appAppearance = QStringLiteral("appAppearance");
const QString windowState = QStringLiteral("windowState");
const QString lastResizedWindowSize = QStringLiteral("lastResizedWindowSize");
const QString initialPaneSettings = QStringLiteral("initialPaneSettings");
const QString dropZoneCleanupMode = QStringLiteral("dropZoneCleanupMode");
const QString hiddenSidebarItems = QStringLiteral("hiddenSidebarItems");
const QString sidebarFavoriteOrder = QStringLiteral("sidebarFavoriteOrder");
const QString sidebarLocationOrder = QStringLiteral("sidebarLocationOrder");
const QString sidebarSectionOrder = QStringLiteral("sidebarSectionOrder");
const QString fileTemplates = QStringLiteral("fileTemplates");
const QString searchInRightPane = QStringLiteral("searchInRightPane");
const QString enterKeyBehavior = QStringLiteral("enterKeyBehavior");
const QString workspaceSingleClickBehavior = QStringLiteral("workspaceSingleClickBehavior");
const QString workspaceDoubleClickBehavior = QStringLiteral("workspaceDoubleClickBehavior");
const QString showStatusBar = QStringLiteral("showStatusBar");
const QString showPaneHeader = QStringLiteral("showPaneHeader");
const QString showDropZoneToolbarBadgeCount = QStringLiteral("showDropZoneToolbarBadgeCount");
const QString alwaysShowWorkspaceTabBar = QStringLiteral("alwaysShowWorkspaceTabBar");
const QString globalIconDisplaySize = QStringLiteral("globalIconDisplaySize");
const QString recentFolderPaths = QStringLiteral("recentFolderPaths");
const QString showWorkspaceSidebarSection = QStringLiteral("showWorkspaceSidebarSection");
const QString showWorkspaceSetSidebarSection = QStringLiteral("showWorkspaceSetSidebarSection");
const QString showWorkspaceSetItemCount = QStringLiteral("showWorkspaceSetItemCount");
} // namespace Key

QStringList itemTexts(const QList<SystemSidebarItemID> &items)
{
    QStringList texts;
    for (SystemSidebarItemID item : items)
        texts.append(rawValue(item));
    return texts;
}

void post(const QString &name, const QVariantMap &userInfo = {})
{
    NotificationCenter::shared().post(name, QVariant(), userInfo);
}

} // namespace

Settings &Settings::shared()
{
    static Settings *instance = new Settings(UserDefaults::shared());
    return *instance;
}

Settings::Settings(UserDefaults &defaults)
    : m_defaults(defaults)
{
}

// Readings.

bool Settings::strictBool(const QString &key, bool fallback) const
{
    const QVariant value = m_defaults.object(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

bool Settings::presentBool(const QString &key, bool fallback) const
{
    return m_defaults.contains(key) ? m_defaults.boolForKey(key) : fallback;
}

std::optional<qint64> Settings::strictInteger(const QString &key) const
{
    const QVariant value = m_defaults.object(key);
    if (!UserDefaults::isInteger(value))
        return std::nullopt;
    return value.toLongLong();
}

void Settings::storeData(const QString &key, const std::optional<QByteArray> &data)
{
    if (!data)
        return;
    m_defaults.setValue(key, *data);
    m_defaults.save();
}

// Notifications and toasts.

bool Settings::showDevelopmentSupport() const
{
    return strictBool(Key::showDevelopmentSupport, true);
}

void Settings::setShowDevelopmentSupport(bool show)
{
    if (show == showDevelopmentSupport())
        return;
    m_defaults.setValue(Key::showDevelopmentSupport, show);
    post(AppNotification::developmentSupportVisibilityChanged);
}

bool Settings::showErrorToasts() const
{
    return strictBool(Key::showErrorToasts, true);
}

void Settings::setShowErrorToasts(bool show)
{
    m_defaults.setValue(Key::showErrorToasts, show);
}

bool Settings::showCompletionToasts() const
{
    return strictBool(Key::showCompletionToasts, true);
}

void Settings::setShowCompletionToasts(bool show)
{
    m_defaults.setValue(Key::showCompletionToasts, show);
}

CompletionNotificationThreshold Settings::completionNotificationThreshold() const
{
    const auto seconds = strictInteger(Key::completionNotificationThreshold);
    if (!seconds)
        return CompletionNotificationThreshold::tenSeconds;
    return completionNotificationThresholdFromRawValue(*seconds).value_or(CompletionNotificationThreshold::tenSeconds);
}

void Settings::setCompletionNotificationThreshold(CompletionNotificationThreshold threshold)
{
    m_defaults.setValue(Key::completionNotificationThreshold, qint64(rawValue(threshold)));
}

NotificationFolderDestination Settings::notificationFolderDestination() const
{
    return m_defaults.stringForKey(Key::notificationFolderDestination) == QLatin1String("newWindow")
        ? NotificationFolderDestination::newWindow
        : NotificationFolderDestination::existing;
}

void Settings::setNotificationFolderDestination(NotificationFolderDestination destination)
{
    m_defaults.setValue(Key::notificationFolderDestination, rawValue(destination));
}

// Language and appearance.

AppLanguage Settings::appLanguage() const
{
    return loadAppLanguage(m_defaults);
}

void Settings::setAppLanguage(AppLanguage language)
{
    m_defaults.setValue(Key::appLanguage, rawValue(language));
}

void Settings::setAppAppearance(AppAppearance appearance)
{
    m_defaults.setValue(Key::appAppearance, rawValue(appearance));
    if (m_applyAppearance)
        m_applyAppearance(appearance);
}

void Settings::setAppearanceApplier(AppearanceApplier applier)
{
    m_applyAppearance = std::move(applier);
}

// Records.

WindowState Settings::windowState() const
{
    return WindowState::decode(m_defaults.dataForKey(Key::windowState)).value_or(WindowState::builtIn());
}

void Settings::setWindowState(const WindowState &state)
{
    storeData(Key::windowState, state.encode());
}

std::optional<WindowSize> Settings::lastResizedWindowSize() const
{
    return WindowSize::decode(m_defaults.dataForKey(Key::lastResizedWindowSize));
}

void Settings::setLastResizedWindowSize(const std::optional<WindowSize> &size)
{
    if (!size) {
        m_defaults.remove(Key::lastResizedWindowSize);
        m_defaults.save();
        return;
    }
    storeData(Key::lastResizedWindowSize, size->encode());
}

InitialPaneSettings Settings::initialPaneSettings() const
{
    return InitialPaneSettings::decode(m_defaults.dataForKey(Key::initialPaneSettings))
        .value_or(InitialPaneSettings::makeDefault());
}

void Settings::setInitialPaneSettings(const InitialPaneSettings &settings)
{
    storeData(Key::initialPaneSettings, settings.encode());
}

QList<FileTemplate> Settings::fileTemplates() const
{
    return FileTemplate::decodeList(m_defaults.dataForKey(Key::fileTemplates)).value_or(FileTemplate::builtIns());
}

void Settings::setFileTemplates(const QList<FileTemplate> &templates)
{
    storeData(Key::fileTemplates, FileTemplate::encodeList(templates));
}

DropZoneCleanupMode Settings::dropZoneCleanupMode() const
{
    return dropZoneCleanupModeFromRawValue(m_defaults.integerForKey(Key::dropZoneCleanupMode))
        .value_or(DropZoneCleanupMode::keep);
}

void Settings::setDropZoneCleanupMode(DropZoneCleanupMode mode)
{
    m_defaults.setValue(Key::dropZoneCleanupMode, qint64(rawValue(mode)));
}

// Sidebar.

QSet<QString> Settings::hiddenSidebarItems() const
{
    const QStringList stored = m_defaults.stringArrayForKey(Key::hiddenSidebarItems);
    return QSet<QString>(stored.begin(), stored.end());
}

void Settings::setSidebarItemHidden(SystemSidebarItemID id, bool hidden)
{
    QSet<QString> items = hiddenSidebarItems();
    if (hidden)
        items.insert(rawValue(id));
    else
        items.remove(rawValue(id));
    QStringList stored(items.begin(), items.end());
    stored.sort(); // the order carries no meaning; sorting keeps the file stable
    m_defaults.setValue(Key::hiddenSidebarItems, stored);
}

bool Settings::isSidebarItemVisible(SystemSidebarItemID id) const
{
    return !hiddenSidebarItems().contains(rawValue(id));
}

QList<SystemSidebarItemID> Settings::builtInFavoriteOrder()
{
    using enum SystemSidebarItemID;
    return {desktop, documents, downloads, pictures, music, movies};
}

QList<SystemSidebarItemID> Settings::builtInLocationOrder()
{
    using enum SystemSidebarItemID;
    return {computer, home, applications, iCloudDrive, trash};
}

QStringList Settings::builtInSectionOrder()
{
    return {QStringLiteral("favorites"), QStringLiteral("workspaces"), QStringLiteral("locations"),
            QStringLiteral("network")};
}

QList<SystemSidebarItemID> Settings::readItemOrder(const QString &key, const QList<SystemSidebarItemID> &builtIn) const
{
    QList<SystemSidebarItemID> stored;
    for (const QString &text : m_defaults.stringArrayForKey(key)) {
        if (const auto id = systemSidebarItemIDFromRawValue(text))
            stored.append(*id);
    }
    return mergeSidebarOrder(stored, builtIn);
}

void Settings::storeItemOrder(const QString &key, const QList<SystemSidebarItemID> &order,
                              const QList<SystemSidebarItemID> &builtIn)
{
    m_defaults.setValue(key, itemTexts(mergeSidebarOrder(order, builtIn)));
}

QList<SystemSidebarItemID> Settings::sidebarFavoriteOrder() const
{
    return readItemOrder(Key::sidebarFavoriteOrder, builtInFavoriteOrder());
}

void Settings::setSidebarFavoriteOrder(const QList<SystemSidebarItemID> &order)
{
    storeItemOrder(Key::sidebarFavoriteOrder, order, builtInFavoriteOrder());
}

QList<SystemSidebarItemID> Settings::sidebarLocationOrder() const
{
    return readItemOrder(Key::sidebarLocationOrder, builtInLocationOrder());
}

void Settings::setSidebarLocationOrder(const QList<SystemSidebarItemID> &order)
{
    storeItemOrder(Key::sidebarLocationOrder, order, builtInLocationOrder());
}

QStringList Settings::sidebarSectionOrder() const
{
    return mergeSidebarOrder(m_defaults.stringArrayForKey(Key::sidebarSectionOrder), builtInSectionOrder());
}

void Settings::setSidebarSectionOrder(const QStringList &order)
{
    m_defaults.setValue(Key::sidebarSectionOrder, mergeSidebarOrder(order, builtInSectionOrder()));
}

void Settings::moveSidebarFavorite(qint64 from, qint64 to)
{
    QList<SystemSidebarItemID> order = sidebarFavoriteOrder();
    if (moveSidebarItem(order, from, to))
        setSidebarFavoriteOrder(order);
}

void Settings::moveSidebarLocation(qint64 from, qint64 to)
{
    QList<SystemSidebarItemID> order = sidebarLocationOrder();
    if (moveSidebarItem(order, from, to))
        setSidebarLocationOrder(order);
}

// Behaviour and visibility.

bool Settings::searchInRightPane() const
{
    return presentBool(Key::searchInRightPane, true);
}

void Settings::setSearchInRightPane(bool on)
{
    m_defaults.setValue(Key::searchInRightPane, on);
}

EnterKeyBehavior Settings::enterKeyBehavior() const
{
    return enterKeyBehaviorFromRawValue(m_defaults.integerForKey(Key::enterKeyBehavior))
        .value_or(EnterKeyBehavior::rename);
}

void Settings::setEnterKeyBehavior(EnterKeyBehavior behavior)
{
    m_defaults.setValue(Key::enterKeyBehavior, qint64(rawValue(behavior)));
}

WorkspaceExpansionBehavior Settings::workspaceSingleClickBehavior() const
{
    if (!m_defaults.contains(Key::workspaceSingleClickBehavior))
        return WorkspaceExpansionBehavior::newTab;
    switch (m_defaults.integerForKey(Key::workspaceSingleClickBehavior)) {
    case 0:
        return WorkspaceExpansionBehavior::none;
    case 1:
        return WorkspaceExpansionBehavior::replaceCurrentTab;
    default:
        return WorkspaceExpansionBehavior::newTab;
    }
}

void Settings::setWorkspaceSingleClickBehavior(WorkspaceExpansionBehavior behavior)
{
    m_defaults.setValue(Key::workspaceSingleClickBehavior, qint64(rawValue(behavior)));
}

WorkspaceExpansionBehavior Settings::workspaceDoubleClickBehavior() const
{
    if (!m_defaults.contains(Key::workspaceDoubleClickBehavior))
        return WorkspaceExpansionBehavior::none;
    switch (m_defaults.integerForKey(Key::workspaceDoubleClickBehavior)) {
    case 1:
        return WorkspaceExpansionBehavior::replaceCurrentTab;
    case 2:
        return WorkspaceExpansionBehavior::newTab;
    default:
        return WorkspaceExpansionBehavior::none;
    }
}

void Settings::setWorkspaceDoubleClickBehavior(WorkspaceExpansionBehavior behavior)
{
    m_defaults.setValue(Key::workspaceDoubleClickBehavior, qint64(rawValue(behavior)));
}

bool Settings::showStatusBar() const
{
    return presentBool(Key::showStatusBar, false);
}

void Settings::setShowStatusBar(bool show)
{
    m_defaults.setValue(Key::showStatusBar, show);
}

bool Settings::showPaneHeader() const
{
    return presentBool(Key::showPaneHeader, true);
}

void Settings::setShowPaneHeader(bool show)
{
    m_defaults.setValue(Key::showPaneHeader, show);
    post(AppNotification::paneHeaderVisibilityChanged);
}

bool Settings::showDropZoneToolbarBadgeCount() const
{
    return presentBool(Key::showDropZoneToolbarBadgeCount, true);
}

void Settings::setShowDropZoneToolbarBadgeCount(bool show)
{
    m_defaults.setValue(Key::showDropZoneToolbarBadgeCount, show);
    post(AppNotification::dropZoneToolbarBadgeVisibilityChanged);
}

bool Settings::alwaysShowWorkspaceTabBar() const
{
    return presentBool(Key::alwaysShowWorkspaceTabBar, false);
}

void Settings::setAlwaysShowWorkspaceTabBar(bool show)
{
    m_defaults.setValue(Key::alwaysShowWorkspaceTabBar, show);
}

// Icon size.

double Settings::clampIconSize(double size)
{
    // A size that is not a number cannot be ordered; it counts as the default.
    if (std::isnan(size))
        return defaultIconDisplaySize;
    return std::clamp(size, minimumIconDisplaySize, maximumIconDisplaySize);
}

double Settings::globalIconDisplaySize() const
{
    if (!m_defaults.contains(Key::globalIconDisplaySize))
        return defaultIconDisplaySize;
    return clampIconSize(m_defaults.doubleForKey(Key::globalIconDisplaySize));
}

void Settings::setGlobalIconDisplaySize(double size)
{
    const double clamped = clampIconSize(size);
    m_defaults.setValue(Key::globalIconDisplaySize, clamped);
    post(AppNotification::iconDisplaySizeChanged, {{AppNotification::Key::size, clamped}});
}

// Recent folders.

QStringList Settings::recentFolderPaths() const
{
    QStringList existing;
    for (const QString &path : m_defaults.stringArrayForKey(Key::recentFolderPaths)) {
        if (QFileInfo(path).isDir())
            existing.append(path);
    }
    return existing;
}

void Settings::setRecentFolderPaths(const QStringList &paths)
{
    m_defaults.setValue(Key::recentFolderPaths, paths.mid(0, recentFolderLimit));
}

// Sidebar sections.

bool Settings::showWorkspaceSidebarSection() const
{
    return presentBool(Key::showWorkspaceSidebarSection, true);
}

void Settings::setShowWorkspaceSidebarSection(bool show)
{
    m_defaults.setValue(Key::showWorkspaceSidebarSection, show);
    post(AppNotification::sidebarVisibilityChanged);
}

bool Settings::showWorkspaceSetSidebarSection() const
{
    return presentBool(Key::showWorkspaceSetSidebarSection, true);
}

void Settings::setShowWorkspaceSetSidebarSection(bool show)
{
    m_defaults.setValue(Key::showWorkspaceSetSidebarSection, show);
    post(AppNotification::sidebarVisibilityChanged);
}

bool Settings::showWorkspaceSetItemCount() const
{
    return presentBool(Key::showWorkspaceSetItemCount, true);
}

void Settings::setShowWorkspaceSetItemCount(bool show)
{
    m_defaults.setValue(Key::showWorkspaceSetItemCount, show);
    post(AppNotification::sidebarVisibilityChanged);
}
