#pragma once

#include "fileops/DropImportFinish.h"
#include "fileops/FilePromiseReceiver.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// Receiving the files that a drag promises: every receiver of the drop writes into one new
// staging folder, and the import finishes exactly once, as soon as every receiver has answered
// or its deadline has passed.
namespace DropImportResolver {

using PromiseReceivers = QList<std::shared_ptr<FilePromiseReceiver>>;
// The files received (in the order their answers were recorded) and the staging folder they
// lie in (empty when none could be made).
using PromiseCompletion = std::function<void(const QList<QUrl> &files, const QString &stagingFolder)>;

// Main thread. The completion runs once on the main thread; at once, with nothing, when no
// staging folder can be made. A reported file is taken only when it lies inside the staging
// folder and appears within services.promisedFileWaitSeconds.
void resolvePromisedFiles(const PromiseReceivers &receivers, double timeoutSeconds,
                          const DropImportServices &services, PromiseCompletion completion);

// The file-promise step's completion: finishes the drop with reason "file-promise".
void finishPromisedFiles(const QList<QUrl> &files, const QString &stagingFolder, const ImportContextPtr &context);

// url once an item exists at its path, polling every 50 ms for at most timeoutSeconds; none
// otherwise. Blocks the calling (worker) thread.
std::optional<QUrl> waitUntilFileExists(const QUrl &url, double timeoutSeconds);

// True when path lies inside folder (paths in bytes), compared by whole path components, both as written and
// with symbolic links resolved (for paths that exist).
bool isInsideFolder(const QByteArray &path, const QByteArray &folder);

// How many promise imports are running (the registry that keeps them alive).
int activePromiseSessionCount();

} // namespace DropImportResolver
