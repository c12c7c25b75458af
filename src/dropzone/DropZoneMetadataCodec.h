#pragma once

#include "dropzone/DropZoneManager.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The JSON form of the drop-zone record: {"files": {name: {"addedDate", "operation",
// "originalPath"?}}}, dates in RFC 3339 UTC with whole seconds, pretty printed, sorted keys.
class DropZoneMetadataCodec
{
public:
    struct Decoded
    {
        DropZoneManager::Metadata metadata;
        int unreadableEntries = 0; // entries left out, each on its own
    };

    // The record, or none with *error set when the text as a whole is not such a record.
    static std::optional<Decoded> decode(const QByteArray &json, QString *error);
    static QByteArray encode(const DropZoneManager::Metadata &metadata);

    static QString formatDate(const QDateTime &date);
    static std::optional<QDateTime> parseDate(const QString &text);
    // A key must name an item directly inside the folder.
    static bool isPlainFileName(const QString &name);
};
