#include "fileops/DropImportLegacyImageRecovery.h"

#include "fileops/DraggingInfo.h"
#include "fileops/DropImportLegacyPromises.h"
#include "fileops/LegacyImageImportSession.h"
#include "fileops/LegacyImageWait.h"
#include "platform/Log.h"

namespace DropImportResolver {

namespace {

constexpr double kTimeLimitSeconds = 30.0;

void dropDebug(const QString &message)
{
    Log::write(QStringLiteral("DropDebug"), message);
}

void deliverImages(const QList<QUrl> &urls, const std::shared_ptr<LegacyImageImportSession> &session,
                   const ImportContextPtr &context)
{
    session->noteDelivery(urls);
    const Cleanup cleanup = runOnce([session, urls] { session->removeDeliveredFiles(urls); });
    finish(urls, true, cleanup, QStringLiteral("legacy-image-promise"), context);
}

} // namespace

void startLegacyImageRecovery(DraggingInfo &draggingInfo, const ImportContextPtr &context)
{
    const DropImportServices &services = context->services;
    const auto folder = services.staging.makeStagingDirectory();
    if (!folder) {
        finish({}, true, {}, QStringLiteral("legacy-image-promise"), context);
        return;
    }
    const auto session = LegacyImageImportSession::create(*folder, services.staging);
    const QStringList names = draggingInfo.namesOfPromisedFilesDroppedAtDestination(*folder).value_or(QStringList());
    // The names come from the dragging application: only their number is logged.
    dropDebug(QStringLiteral("legacy image promise names count=%1 destination=%2").arg(names.size()).arg(*folder));

    if (names.isEmpty()) {
        dropDebug(QStringLiteral("legacy image recovery: waiting for files destination=%1").arg(*folder));
        LegacyImageWait::monitorFolder(
            kTimeLimitSeconds, *folder, services,
            [session, context](const QList<QUrl> &batch) { deliverImages(batch, session, context); },
            [session, context](bool complete) {
                session->finishReceiving();
                if (!complete)
                    deliverImages({}, session, context);
            });
        return;
    }
    const auto expected = legacyImageFileURLs(names, *folder);
    if (!expected) {
        session->finishReceiving();
        deliverImages({}, session, context);
        return;
    }
    LegacyImageWait::waitForPromisedImages(
        kTimeLimitSeconds, *expected, services,
        [session, context, expectedCount = expected->size()](const QList<QUrl> &result) {
            dropDebug(QStringLiteral("legacy image promise completed count=%1 expected=%2")
                          .arg(result.size())
                          .arg(expectedCount));
            // The delivery is noted first: the folder may go only after the drop target's
            // clean-up, never while it still copies the images.
            deliverImages(result, session, context);
            session->finishReceiving();
        });
}

} // namespace DropImportResolver
