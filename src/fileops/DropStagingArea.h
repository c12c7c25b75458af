#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Where dropped content is written before the drop target copies it: every import gets a new
// private folder (mkdtemp, mode 0700) below $XDG_RUNTIME_DIR, else below the application's cache
// folder, never a fixed name in a shared folder. The folders are removed again once their files
// have been taken or were never used.
class DropStagingArea
{
public:
    // The standard place, decided when a folder is made.
    DropStagingArea() = default;
    // Folders below base instead (tests).
    explicit DropStagingArea(const QString &base);

    // A new, empty staging folder; none when it cannot be created.
    std::optional<QString> makeStagingDirectory() const;

    // Removes folder with everything in it, but only when it is one of this area's staging
    // folders. Symbolic links inside are removed, never followed.
    void remove(const QString &folder) const;
    // An action that removes the folders when it runs (any thread).
    std::function<void()> removalAction(const QStringList &folders) const;

    // True when folder is a staging folder made by this area.
    bool owns(const QString &folder) const;

private:
    QString baseFolder() const;

    QString m_base;
};
