#include "progress/FileOperationOutcome.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<FileOperationOutcome, const char *>, 5> rawValues = {{
    {FileOperationOutcome::succeeded, "succeeded"},
    {FileOperationOutcome::partiallyFailed, "partiallyFailed"},
    {FileOperationOutcome::failed, "failed"},
    {FileOperationOutcome::cancelled, "cancelled"},
    {FileOperationOutcome::unknown, "unknown"},
}};

} // namespace

QString rawValue(FileOperationOutcome outcome)
{
    for (const auto &[value, raw] : rawValues)
        if (value == outcome)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<FileOperationOutcome> fileOperationOutcomeFromRawValue(const QString &raw)
{
    for (const auto &[value, text] : rawValues)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}
