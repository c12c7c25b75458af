#include "dropzone/DropZoneMetadataCodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

const QString filesKey = QStringLiteral("files");
const QString addedDateKey = QStringLiteral("addedDate");
const QString operationKey = QStringLiteral("operation");
const QString originalPathKey = QStringLiteral("originalPath");

std::optional<DropZoneManager::FileOperation> operationFrom(const QJsonValue &value)
{
    if (value == QJsonValue(QStringLiteral("move")))
        return DropZoneManager::FileOperation::Move;
    if (value == QJsonValue(QStringLiteral("copy")))
        return DropZoneManager::FileOperation::Copy;
    return std::nullopt;
}

std::optional<DropZoneManager::FileEntry> decodeEntry(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto operation = operationFrom(object.value(operationKey));
    const auto added = object.value(addedDateKey).isString()
        ? DropZoneMetadataCodec::parseDate(object.value(addedDateKey).toString())
        : std::nullopt;
    const QJsonValue path = object.value(originalPathKey);
    if (!operation || !added || !(path.isString() || path.isNull() || path.isUndefined()))
        return std::nullopt;
    DropZoneManager::FileEntry entry;
    entry.operation = *operation;
    entry.addedDate = *added;
    if (path.isString())
        entry.originalPath = path.toString();
    return entry;
}

} // namespace

std::optional<DropZoneMetadataCodec::Decoded> DropZoneMetadataCodec::decode(const QByteArray &json,
                                                                            QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject() || !document.object().value(filesKey).isObject()) {
        *error = QStringLiteral("no \"files\" object");
        return std::nullopt;
    }
    Decoded decoded;
    const QJsonObject files = document.object().value(filesKey).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const auto entry = isPlainFileName(it.key()) ? decodeEntry(it.value()) : std::nullopt;
        if (entry)
            decoded.metadata.files.insert(it.key(), *entry);
        else
            ++decoded.unreadableEntries;
    }
    return decoded;
}

QByteArray DropZoneMetadataCodec::encode(const DropZoneManager::Metadata &metadata)
{
    QJsonObject files;
    for (auto it = metadata.files.cbegin(); it != metadata.files.cend(); ++it) {
        QJsonObject entry;
        entry.insert(addedDateKey, formatDate(it->addedDate));
        entry.insert(operationKey, it->operation == DropZoneManager::FileOperation::Move
                                       ? QStringLiteral("move")
                                       : QStringLiteral("copy"));
        if (it->originalPath)
            entry.insert(originalPathKey, *it->originalPath);
        files.insert(it.key(), entry);
    }
    QJsonObject root;
    root.insert(filesKey, files);
    // QJsonObject keeps its members sorted by name, so the output has sorted keys.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString DropZoneMetadataCodec::formatDate(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> DropZoneMetadataCodec::parseDate(const QString &text)
{
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid() || date.timeSpec() == Qt::LocalTime)
        return std::nullopt; // a time without a zone is not an instant
    return date.toUTC();
}

bool DropZoneMetadataCodec::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
