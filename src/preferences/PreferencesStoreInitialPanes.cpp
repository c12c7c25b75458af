// The initial panes of a new window, as the preferences edit them.
#include "preferences/PreferencesStore.h"

#include "model/Settings.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "preferences/FolderChooser.h"

#include <QDir>
#include <QFile>

InitialPaneMode &PreferencesStore::modeOf(InitialPaneSettings &settings, InitialPaneTarget target)
{
    switch (target) {
    case InitialPaneTarget::left:
        return settings.left.mode;
    case InitialPaneTarget::right:
        return settings.right.mode;
    case InitialPaneTarget::bottom:
        break;
    }
    return settings.bottom.mode;
}

QString &PreferencesStore::folderOf(InitialPaneSettings &settings, InitialPaneTarget target)
{
    switch (target) {
    case InitialPaneTarget::left:
        return settings.left.directoryPath;
    case InitialPaneTarget::right:
        return settings.right.directoryPath;
    case InitialPaneTarget::bottom:
        break;
    }
    return settings.bottom.directoryPath;
}

InitialPaneMode PreferencesStore::initialPaneMode(InitialPaneTarget target) const
{
    InitialPaneSettings settings = m_initialPaneSettings;
    return modeOf(settings, target);
}

std::optional<InitialPaneTarget> PreferencesStore::otherDropZonePane(InitialPaneTarget excluded) const
{
    for (InitialPaneTarget target : allInitialPaneTargets()) {
        if (target != excluded && initialPaneMode(target) == InitialPaneMode::dropZone)
            return target;
    }
    return std::nullopt;
}

void PreferencesStore::setInitialPaneMode(InitialPaneMode mode, InitialPaneTarget target)
{
    // The drop zone is one folder: two panes showing it would fight over its items.
    if (mode == InitialPaneMode::dropZone && initialPaneMode(target) != InitialPaneMode::dropZone) {
        if (const auto other = otherDropZonePane(target)) {
            setAlertMessage(AlertMessage{QUuid::createUuid(),
                                         L10n::format(QStringLiteral("prefs.dropzone.singlePaneOnlyFormat"),
                                                      {title(*other)})});
            return;
        }
    }
    InitialPaneSettings settings = m_initialPaneSettings;
    modeOf(settings, target) = mode;
    setInitialPaneSettings(settings);
    Settings::shared().setInitialPaneSettings(m_initialPaneSettings);
}

void PreferencesStore::setInitialPaneFolderPath(const QString &path, InitialPaneTarget target)
{
    InitialPaneSettings settings = m_initialPaneSettings;
    folderOf(settings, target) = path;
    setInitialPaneSettings(settings);
    Settings::shared().setInitialPaneSettings(m_initialPaneSettings);
}

void PreferencesStore::chooseInitialPaneFolder(InitialPaneTarget target)
{
    if (!m_folderChooser)
        return;
    const auto url = m_folderChooser->chooseFolder(
        L10n::format(QStringLiteral("prefs.initialFolder.selectFormat"), {title(target)}));
    if (!url || !url->isLocalFile())
        return;
    // The window that opens later reads the path back with QFile::encodeName.
    setInitialPaneFolderPath(QFile::decodeName(FilePath::fromUrl(*url)), target);
}

QString PreferencesStore::defaultInitialPaneFolder(InitialPaneTarget target)
{
    const char *component = target == InitialPaneTarget::left    ? "Desktop"
                            : target == InitialPaneTarget::right ? "Downloads"
                                                                 : "Documents";
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(component));
}

void PreferencesStore::resetInitialPaneFolder(InitialPaneTarget target)
{
    setInitialPaneFolderPath(defaultInitialPaneFolder(target), target);
}
