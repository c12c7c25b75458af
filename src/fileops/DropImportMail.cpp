#include "fileops/DropImportMail.h"

#include "fileops/DropImportPasteboard.h"
#include "fileops/DropImportStaging.h"
#include "fileops/MailMessageSource.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Scheduler.h"

#include <QMimeData>
#include <QStringDecoder>
#include <QThreadPool>
#include <chrono>
#include <mutex>
#include <sys/stat.h>

namespace DropImportResolver {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

void dropDebug(const QString &message)
{
    Log::write(QStringLiteral("DropDebug"), message);
}

// Shared by the legs of one mail drop (the promise, the export and the export's deadline);
// `claimed` and `deadline` only under `lock`.
struct MailRace
{
    std::mutex lock;
    bool claimed = false;
    Scheduler::TimerId deadline = 0;
};

void logElapsed(SteadyTime start)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dropDebug(QStringLiteral("resolveURLs: mail export elapsed=%1s").arg(seconds, 0, 'f', 3));
}

bool claim(MailRace &race)
{
    std::lock_guard lock(race.lock);
    if (race.claimed)
        return false;
    race.claimed = true;
    return true;
}

// The export decided the drop: its deadline has nothing left to end.
void cancelDeadline(MailRace &race, Scheduler *scheduler)
{
    Scheduler::TimerId deadline = 0;
    {
        std::lock_guard lock(race.lock);
        deadline = race.deadline;
    }
    MainQueue::async(nullptr, [scheduler, deadline] { scheduler->cancel(deadline); });
}

QString stagingFolderOf(const QUrl &file)
{
    return FilePath::displayText(FilePath::parent(FilePath::standardized(FilePath::fromUrl(file))));
}

void finishWithExport(const std::optional<QUrl> &eml, SteadyTime start, const ImportContextPtr &context)
{
    logElapsed(start);
    if (!eml) {
        finish({}, true, {}, QStringLiteral("mail-eml-export-failed"), context);
        return;
    }
    const Cleanup cleanup = runOnce(context->services.staging.removalAction({stagingFolderOf(*eml)}));
    finish({*eml}, true, cleanup, QStringLiteral("mail-eml-export"), context);
}

// The export leg of the race, on a worker thread.
void exportMailMessageInRace(const QUrl &messageURL, const std::optional<QString> &title,
                             const std::shared_ptr<MailRace> &race, SteadyTime start, const ImportContextPtr &context)
{
    const auto eml = stageMailMessageAsEML(messageURL, title, context->services);
    if (eml)
        dropDebug(QStringLiteral("resolveURLs: exported Mail message as eml"));
    else
        dropDebug(QStringLiteral("resolveURLs: Mail message export failed in race"));
    if (!claim(*race)) {
        // The promise leg or the deadline decided; this file will never be used.
        if (eml)
            context->services.staging.remove(stagingFolderOf(*eml));
        return;
    }
    cancelDeadline(*race, context->services.scheduler);
    finishWithExport(eml, start, context);
}

// The export when the drag offers no promise, on a worker thread: it races only its deadline.
void exportMailMessage(const QUrl &messageURL, const std::optional<QString> &title,
                       const std::shared_ptr<MailRace> &race, SteadyTime start, const ImportContextPtr &context)
{
    const auto eml = stageMailMessageAsEML(messageURL, title, context->services);
    if (eml)
        dropDebug(QStringLiteral("resolveURLs: exported Mail message as eml"));
    else
        dropDebug(QStringLiteral("resolveURLs: Mail message export failed; no promise receiver"));
    if (!claim(*race)) {
        if (eml)
            context->services.staging.remove(stagingFolderOf(*eml));
        return;
    }
    cancelDeadline(*race, context->services.scheduler);
    finishWithExport(eml, start, context);
}

// A mail application that never answers must not hold the drop open: at the deadline the
// drop ends as a failed export (main thread). The export, should it still answer, is dropped.
void startExportDeadline(const std::shared_ptr<MailRace> &race, SteadyTime start, const ImportContextPtr &context)
{
    const int ms = int(context->services.mailExportWaitSeconds * 1000);
    const Scheduler::TimerId deadline = context->services.scheduler->after(ms, nullptr, [race, start, context] {
        if (!claim(*race))
            return;
        dropDebug(QStringLiteral("resolveURLs: Mail message export timed out"));
        logElapsed(start);
        finish({}, true, {}, QStringLiteral("mail-eml-export-failed"), context);
    });
    std::lock_guard lock(race->lock);
    race->deadline = deadline;
}

// The promise leg's completion, on the main thread.
void finishMailPromiseLeg(const QList<QUrl> &files, const QString &stagingFolder,
                          const std::shared_ptr<MailRace> &race, SteadyTime start, const ImportContextPtr &context)
{
    const DropStagingArea &staging = context->services.staging;
    if (files.isEmpty()) {
        dropDebug(QStringLiteral("resolveURLs: mail promise empty"));
        staging.remove(stagingFolder);
        return;
    }
    dropDebug(QStringLiteral("resolveURLs: mail promise resolved count=%1").arg(files.size()));
    if (!claim(*race)) {
        staging.remove(stagingFolder);
        return;
    }
    cancelDeadline(*race, context->services.scheduler);
    logElapsed(start);
    finish(files, true, runOnce(staging.removalAction({stagingFolder})), QStringLiteral("mail-file-promise"), context);
}

bool writeSource(const QUrl &file, const QString &source)
{
    return writeFileAtomically(FilePath::fromUrl(file), source.toUtf8());
}

std::optional<QUrl> existing(const QUrl &file)
{
    struct stat info;
    return ::stat(FilePath::fromUrl(file).constData(), &info) == 0 ? std::optional<QUrl>(file) : std::nullopt;
}

std::optional<QUrl> writeFirstSource(const QUrl &file, const QUrl &messageURL, MailMessageSource &mail)
{
    const QStringList candidates = mailMessageIdCandidates(messageURL);
    if (candidates.isEmpty())
        return std::nullopt;
    if (const auto selected = mail.selectedMessageSource(); selected && !selected->isEmpty()) {
        if (writeSource(file, *selected)) {
            dropDebug(QStringLiteral("stageMailMessageAsEML: used selected message source"));
            return existing(file);
        }
        dropDebug(QStringLiteral("stageMailMessageAsEML: selected-source write error"));
    } else {
        dropDebug(QStringLiteral("fetchSelectedMailMessageSource: no selected message source"));
    }
    for (const QString &id : candidates) {
        const MailMessageSource::Answer answer = mail.messageSource(id);
        if (answer.errorCode) {
            dropDebug(QStringLiteral("stageMailMessageAsEML: AppleScript error code=%1").arg(*answer.errorCode));
            continue;
        }
        if (!answer.source || answer.source->isEmpty()) {
            dropDebug(QStringLiteral("stageMailMessageAsEML: empty source returned"));
            continue;
        }
        if (!writeSource(file, *answer.source)) {
            dropDebug(QStringLiteral("stageMailMessageAsEML: write error"));
            continue;
        }
        dropDebug(QStringLiteral("stageMailMessageAsEML: used message-id source"));
        return existing(file);
    }
    return std::nullopt;
}

} // namespace

std::optional<QUrl> mailMessageURL(const QMimeData &pasteboard)
{
    if (!pasteboard.formats().contains(mailMessageTransferType))
        return std::nullopt;
    const auto text = pasteboardString(pasteboard, urlType);
    if (!text)
        return std::nullopt;
    const QUrl url(text->trimmed());
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("message"))
        return std::nullopt;
    return url;
}

QStringList mailMessageIdCandidates(const QUrl &messageURL)
{
    QByteArray encoded = messageURL.toEncoded();
    encoded.replace("message:", "");
    const QByteArray decodedBytes = QByteArray::fromPercentEncoding(encoded);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(decodedBytes);
    if (decoder.hasError() || decoded.isEmpty())
        return {};
    const QString first = decoded.trimmed();
    QString second = first;
    second.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    QStringList candidates;
    for (const QString &candidate : {first, second}) {
        if (!candidate.isEmpty())
            candidates.append(candidate);
    }
    return candidates;
}

std::optional<QUrl> stageMailMessageAsEML(const QUrl &messageURL, const std::optional<QString> &title,
                                          const DropImportServices &services)
{
    const auto folder = makeStagingDirectory(services);
    if (!folder)
        return std::nullopt;
    const QString fallback = QStringLiteral("Mail Message");
    const QString name = sanitizedFileName(title.value_or(fallback), fallback);
    const QUrl file = uniqueStagedFileURL(*folder, name, QStringLiteral("eml"));
    const auto written = writeFirstSource(file, messageURL, *services.mailSource);
    if (!written)
        services.staging.remove(*folder);
    return written;
}

void startMailImport(const QUrl &messageURL, const std::optional<QString> &title, const PromiseReceivers &receivers,
                     const ImportContextPtr &context)
{
    const SteadyTime start = std::chrono::steady_clock::now();
    auto race = std::make_shared<MailRace>();
    startExportDeadline(race, start, context);
    if (receivers.isEmpty()) {
        QThreadPool::globalInstance()->start([messageURL, title, race, start, context] {
            exportMailMessage(messageURL, title, race, start, context);
        });
        return;
    }
    dropDebug(QStringLiteral("resolveURLs: mail racing promise and AppleScript count=%1").arg(receivers.size()));
    resolvePromisedFiles(receivers, 1.0, context->services,
                         [race, start, context](const QList<QUrl> &files, const QString &folder) {
                             finishMailPromiseLeg(files, folder, race, start, context);
                         });
    QThreadPool::globalInstance()->start([messageURL, title, race, start, context] {
        exportMailMessageInRace(messageURL, title, race, start, context);
    });
}

} // namespace DropImportResolver
