#pragma once

#include "fileops/DropImportServices.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// The single end of every drop import.
namespace DropImportResolver {

// Run by the drop target once it has copied every delivered file; removes what the import
// staged. Safe to run on any thread; running it more than once does nothing more.
using Cleanup = std::function<void()>;

// The drop target's completion: the files to copy, whether they were staged by the import
// (false only for the user's own existing files) and the clean-up action, if any.
using Completion = std::function<void(const QList<QUrl> &urls, bool staged, const Cleanup &cleanup)>;

// One import in flight: its services and its drop target's completion.
struct ImportContext
{
    DropImportServices services;
    Completion completion;
};
using ImportContextPtr = std::shared_ptr<const ImportContext>;

// Logs the outcome and hands it to the completion on the main thread: at once when called
// there, else through the main queue. An empty outcome is followed by the failure alert.
// Never runs cleanup itself. Any thread.
void finish(const QList<QUrl> &urls, bool staged, const Cleanup &cleanup, const QString &reason,
            const ImportContextPtr &context);

// The main-thread half of finish.
void deliver(const QList<QUrl> &urls, bool staged, const Cleanup &cleanup, const ImportContextPtr &context);

// Wraps an action so that it runs at most once, however often it is called.
Cleanup runOnce(std::function<void()> action);

} // namespace DropImportResolver
