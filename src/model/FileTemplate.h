#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One template offered for creating a new file.
struct FileTemplate
{
    QString name;
    QString fileExtension; // without a leading dot
    QString content;

    bool operator==(const FileTemplate &) const = default;

    // The text, HTML and Markdown templates. Their names are looked up in the interface language
    // the first time the list is built and kept for the rest of the run.
    static QList<FileTemplate> builtIns();
    // The content of the built-in HTML template.
    static QString htmlSkeleton();

    // A list is stored as one JSON array. Encoding cannot fail (no numbers); decoding fails for
    // the whole list when one element lacks a field or has one of another type.
    static QByteArray encodeList(const QList<FileTemplate> &templates);
    static std::optional<QList<FileTemplate>> decodeList(const QByteArray &json);
};
