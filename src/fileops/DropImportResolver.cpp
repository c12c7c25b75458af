#include "fileops/DropImportResolver.h"

#include "fileops/DraggingInfo.h"
#include "fileops/DropImportFilePromises.h"
#include "fileops/DropImportLegacyImageRecovery.h"
#include "fileops/DropImportLegacyPromises.h"
#include "fileops/DropImportMail.h"
#include "fileops/DropImportPasteboard.h"
#include "fileops/DropImportStaging.h"
#include "fileops/FilePromiseReader.h"
#include "platform/Log.h"

namespace DropImportResolver {

namespace {

void dropDebug(const QString &message)
{
    Log::write(QStringLiteral("DropDebug"), message);
}

Cleanup removalOf(const QList<QUrl> &staged, const DropImportServices &services)
{
    return runOnce(services.staging.removalAction(parentFolders(staged)));
}

bool finishWithLegacyPromisedFiles(DraggingInfo &draggingInfo, const ImportContextPtr &context)
{
    const QList<QUrl> files = resolveLegacyPromisedFiles(draggingInfo, context->services);
    if (files.isEmpty())
        return false;
    dropDebug(QStringLiteral("resolveURLs: using legacy promised files count=%1").arg(files.size()));
    finish(files, true, removalOf(files, context->services), QStringLiteral("legacy-promise"), context);
    return true;
}

bool finishWithWebLinks(const QMimeData &pasteboard, const ImportContextPtr &context)
{
    const QList<QUrl> links = webURLs(pasteboard);
    if (links.isEmpty())
        return false;
    dropDebug(QStringLiteral("resolveURLs: using web URLs count=%1").arg(links.size()));
    const QList<QUrl> files = stageWebLinks(links, linkTitle(pasteboard), context->services);
    dropDebug(QStringLiteral("resolveURLs: staged .webloc count=%1").arg(files.size()));
    finish(files, true, files.isEmpty() ? Cleanup() : removalOf(files, context->services), QStringLiteral("web-url"),
           context);
    return true;
}

bool finishWithImage(const QMimeData &pasteboard, const ImportContextPtr &context)
{
    const auto found = image(pasteboard);
    if (!found)
        return false;
    const auto file = stageImage(*found, linkTitle(pasteboard), context->services);
    if (!file)
        return false;
    // The file is named after the drag's title: its folder is logged, not its name.
    dropDebug(QStringLiteral("resolveURLs: staged image folder=%1").arg(parentFolders({*file}).value(0)));
    finish({*file}, true, removalOf({*file}, context->services), QStringLiteral("image"), context);
    return true;
}

} // namespace

void resolveURLs(const QMimeData &pasteboard, DraggingInfo *draggingInfo, Completion completion,
                 const DropImportServices &services)
{
    const auto context = std::make_shared<const ImportContext>(ImportContext{services, std::move(completion)});
    logPasteboardContents(pasteboard, QStringLiteral("resolveURLs.begin"));

    if (draggingInfo && hasLegacyImagePromise(pasteboard)) {
        startLegacyImageRecovery(*draggingInfo, context);
        return;
    }

    const QList<QUrl> existing = existingFileURLs(pasteboard);
    if (!existing.isEmpty()) {
        dropDebug(QStringLiteral("resolveURLs: using existing file URLs count=%1").arg(existing.size()));
        finish(existing, false, {}, QStringLiteral("existing-file-urls"), context);
        return;
    }

    if (const auto message = mailMessageURL(pasteboard)) {
        startMailImport(*message, linkTitle(pasteboard), services.promiseReader->receivers(pasteboard), context);
        return;
    }

    const PromiseReceivers receivers = services.promiseReader->receivers(pasteboard);
    if (!receivers.isEmpty()) {
        dropDebug(QStringLiteral("resolveURLs: using NSFilePromiseReceiver count=%1").arg(receivers.size()));
        resolvePromisedFiles(receivers, 4.0, services, [context](const QList<QUrl> &files, const QString &folder) {
            finishPromisedFiles(files, folder, context);
        });
        return;
    }

    if (draggingInfo && finishWithLegacyPromisedFiles(*draggingInfo, context))
        return;
    if (finishWithWebLinks(pasteboard, context))
        return;
    if (finishWithImage(pasteboard, context))
        return;

    dropDebug(QStringLiteral("resolveURLs: no resolvable content"));
    finish({}, true, {}, QStringLiteral("none"), context);
}

} // namespace DropImportResolver
