#pragma once

#include "browser/DropZoneFolder.h"

#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

class InFlightOperations;
class TrashAccessAlertPresenter;

// What a BrowserViewModel uses of the rest of the application. The pane fills it in; the
// defaults serve a model without a window.
struct BrowserViewModelServices
{
    // The running file operations (in-flight items, and where the refused Trash is recorded as a
    // failed operation); null: the application's.
    InFlightOperations *operations = nullptr;
    // Shows the Trash access alert; null: the refusal is only recorded. Not owned.
    TrashAccessAlertPresenter *trashAccessAlertPresenter = nullptr;
    // The window in which the current user action takes place.
    std::function<std::optional<QUuid>()> currentOriginWindowID;
    // Opens a file with its default application.
    std::function<void(const QUrl &)> openWithDefaultApplication;
    DropZoneFolder dropZone = DropZoneFolder::standard();
    // A package's contents window lists the package it shows; every other model treats a
    // package as a file and never lists its inside.
    bool listsPackageContents = false;
};
