#pragma once

#include "browser/DestinationSnapshot.h"
#include "browser/FileItem.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <optional>

// What the file browser asks of the application's running file operations: where they are
// still writing, the items to show meanwhile, and where a step that failed on its own is
// recorded. The progress tracker answers; the file model knows only this.
class InFlightOperations
{
public:
    virtual ~InFlightOperations() = default;

    // Any thread: the in-flight destinations as they are now.
    virtual std::shared_ptr<const DestinationSnapshot> activeDestinations() const = 0;
    // The paths that listings show as placeholders of destinations still being written.
    virtual QSet<QByteArray> presentationDestinationPaths() const = 0;
    // In-progress placeholder items for presented items directly inside folderURL that do not
    // exist yet; folder listings add them to their items.
    virtual QList<FileItemPtr> mergeInFlightItems(const QUrl &folderURL) const = 0;
    // A step that is no operation of its own but failed (a refused folder), recorded as a failed
    // operation on item, shown as itemName, with the failure's title and message.
    virtual void recordFailedStep(const QUrl &item, const QString &itemName, const QString &title,
                                  const QString &message, const std::optional<QUuid> &originWindowID) = 0;

    // Any thread: the application's, that is the shared progress tracker once it exists; until
    // then nothing is in flight and nothing is recorded.
    static InFlightOperations &shared();
    // The shared progress tracker, as it is made.
    static void setShared(InFlightOperations *operations);
};
