#include "progress/OperationRowText.h"

#include "platform/ByteCountText.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <cmath>

QString durationText(double seconds)
{
    const qint64 whole = qint64(seconds);
    if (whole > 59)
        return L10n::format(QStringLiteral("progress.duration.minutesSecondsFormat"),
                            {QString::number(whole / 60), QString::number(whole % 60)});
    return L10n::format(QStringLiteral("progress.duration.secondsFormat"), {QString::number(whole)});
}

QString OperationRowText::remainingText(double fraction, double elapsedSeconds)
{
    if (fraction <= 0.01 || elapsedSeconds <= 1.0)
        return L10n::text(QStringLiteral("progress.eta.calculating"));
    double remaining = elapsedSeconds / fraction - elapsedSeconds;
    if (!(remaining > 0))
        remaining = 0;
    return L10n::format(QStringLiteral("progress.eta.remainingFormat"), {durationText(remaining)});
}

OperationRowText OperationRowText::make(const FileOperationInfo &info, double fraction, const QDateTime &now,
                                        bool cancelling)
{
    OperationRowText row;
    const Progress &progress = *info.progress;
    const qsizetype nameCount = info.sourceFileNames.size();
    const QString items = nameCount == 1
                              ? L10n::format(QStringLiteral("progress.file.singleFormat"), {info.sourceFileNames.first()})
                              : L10n::format(QStringLiteral("progress.items.countFormat"), {QString::number(nameCount)});
    if (info.errorMessage) {
        row.description = *info.errorMessage;
        row.descriptionIsError = true;
    } else if (!info.destinationName.isEmpty()) {
        row.description = L10n::format(QStringLiteral("progress.description.withDestinationFormat"),
                                       {info.operationType, items, info.destinationName});
    } else {
        row.description = L10n::format(QStringLiteral("progress.description.noDestinationFormat"), {info.operationType, items});
    }
    const bool cancelled = progress.isCancelled();
    row.showsCancel = progress.isCancellable() && !cancelled && !cancelling;
    row.indeterminate = info.isArchiveOperation && fraction <= 0.001 && !cancelled;
    row.barValue = row.indeterminate ? 0 : fraction;

    if (cancelled) {
        row.detailState = DetailState::cancelled;
        row.detail = L10n::text(QStringLiteral("progress.detail.cancelled"));
        return row;
    }
    if (cancelling) {
        row.detailState = DetailState::cancelling;
        row.detail = L10n::text(QStringLiteral("progress.detail.cancelling"));
        return row;
    }
    if (info.isArchiveOperation && fraction <= 0.001) {
        row.detailState = DetailState::working;
        row.detail = L10n::text(QStringLiteral("progress.detail.working"));
        return row;
    }
    const qint64 total = progress.totalUnitCount();
    const qint64 done = qint64(double(total) * fraction);
    const double elapsed = info.startTime.isValid() ? double(info.startTime.msecsTo(now)) / 1000.0 : 0;
    QString amounts;
    if (progress.unit() == Progress::Unit::Items) {
        // Counted in items (tag edits, retries): "3 bytes" would be wrong.
        amounts = L10n::format(L10n::countKey(QStringLiteral("progress.detail.itemsFormat"), total),
                               {QString::number(done), QString::number(total)});
    } else {
        amounts = ByteCountText::file(done) + QStringLiteral(" / ") + ByteCountText::file(total);
        if (nameCount > 1)
            amounts += L10n::format(QStringLiteral("progress.items.countParenthesizedFormat"), {QString::number(nameCount)});
    }
    row.detail = amounts + QStringLiteral("  ") + remainingText(fraction, elapsed);
    return row;
}

QString displayPath(const QUrl &url)
{
    return FilePath::displayText(FilePath::fromUrl(url));
}

QString failedRowDescription(const FailedFileInfo &failure)
{
    const QString name = FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(failure.sourceURL)));
    return L10n::format(QStringLiteral("progress.operation.failedFormat"), {failure.operationType, name});
}

QString failureDetailText(const FailedFileInfo &failure)
{
    return displayPath(failure.sourceURL) + QStringLiteral("\n→ ") + displayPath(failure.destinationURL)
           + QStringLiteral("\n") + failure.errorMessage;
}
