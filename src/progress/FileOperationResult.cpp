#include "progress/FileOperationResult.h"

#include "platform/L10n.h"

namespace {

QString outcomeText(FileOperationOutcome outcome)
{
    switch (outcome) {
    case FileOperationOutcome::succeeded:
        return L10n::text(QStringLiteral("operation.result.succeeded"));
    case FileOperationOutcome::partiallyFailed:
        return L10n::text(QStringLiteral("operation.result.partiallyFailed"));
    case FileOperationOutcome::failed:
        return L10n::text(QStringLiteral("operation.result.failed"));
    case FileOperationOutcome::cancelled:
        return L10n::text(QStringLiteral("operation.result.cancelled"));
    case FileOperationOutcome::unknown:
        break;
    }
    return L10n::text(QStringLiteral("operation.result.unknown"));
}

} // namespace

QString FileOperationResult::localizedSummary() const
{
    return L10n::format(QStringLiteral("operation.result.summaryFormat"),
                        {operationType, outcomeText(outcome), QString::number(succeededCount),
                         QString::number(failedCount)});
}
