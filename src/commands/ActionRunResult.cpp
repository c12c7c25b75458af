#include "commands/ActionRunResult.h"

#include "model/StrictJson.h"

#include <limits>

namespace {
const QString actionIDKey = QStringLiteral("actionID");
const QString startedAtKey = QStringLiteral("startedAt");
const QString finishedAtKey = QStringLiteral("finishedAt");
const QString statusKey = QStringLiteral("terminationStatus");
const QString outputKey = QStringLiteral("standardOutput");
const QString errorKey = QStringLiteral("standardError");
} // namespace

std::optional<QJsonObject> ActionRunResult::toJson() const
{
    StrictJson::Writer writer;
    QJsonObject object{{actionIDKey, actionID},
                       {startedAtKey, writer.date(startedAt)},
                       {finishedAtKey, writer.date(finishedAt)},
                       {statusKey, terminationStatus},
                       {outputKey, standardOutput},
                       {errorKey, standardError}};
    if (!writer.ok())
        return std::nullopt;
    return object;
}

std::optional<ActionRunResult> ActionRunResult::fromJson(const QJsonObject &object)
{
    ActionRunResult result;
    qint64 status = 0;
    if (!StrictJson::required(object, actionIDKey, result.actionID, &StrictJson::toString)
        || !StrictJson::required(object, startedAtKey, result.startedAt, &StrictJson::toDate)
        || !StrictJson::required(object, finishedAtKey, result.finishedAt, &StrictJson::toDate)
        || !StrictJson::required(object, statusKey, status, &StrictJson::toInteger)
        || !StrictJson::required(object, outputKey, result.standardOutput, &StrictJson::toString)
        || !StrictJson::required(object, errorKey, result.standardError, &StrictJson::toString))
        return std::nullopt;
    if (status < std::numeric_limits<qint32>::min() || status > std::numeric_limits<qint32>::max())
        return std::nullopt;
    result.terminationStatus = qint32(status);
    return result;
}
