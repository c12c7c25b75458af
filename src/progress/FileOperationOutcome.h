#pragma once

#include <QString>
#include <optional>

// How a finished operation went; stored and compared by its string raw value.
enum class FileOperationOutcome { succeeded, partiallyFailed, failed, cancelled, unknown };

QString rawValue(FileOperationOutcome outcome);
// The outcome whose raw value is raw (case-sensitive), or none.
std::optional<FileOperationOutcome> fileOperationOutcomeFromRawValue(const QString &raw);
