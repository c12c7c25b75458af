#pragma once

#include "fileops/DropImportServices.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// Writing dropped content that is not yet a file into a new staging folder: web links as
// ".webloc" property lists, image data as one PNG file, and the naming rules every staged file
// follows.
namespace DropImportResolver {

// A new, empty staging folder, or none.
std::optional<QString> makeStagingDirectory(const DropImportServices &services);

// One ".webloc" file per link in a new staging folder, in link order; the first named after
// the title (when present and not empty), the others after their host, else "Link". Links that
// cannot be written are left out; a folder that ends up unused is removed.
QList<QUrl> stageWebLinks(const QList<QUrl> &links, const std::optional<QString> &title,
                          const DropImportServices &services);

// The image as a PNG file in a new staging folder, named after the title, else after the
// current UTC time; none when it cannot be encoded or written.
std::optional<QUrl> stageImage(const QImage &image, const std::optional<QString> &title,
                               const DropImportServices &services);

// A file name (without extension) made from outside text: trimmed, the characters / \ : * ? " < > |
// and tabs and other control characters become spaces, runs of spaces collapse, empty becomes
// fallback, and at most 120 user-perceived characters remain.
QString sanitizedFileName(const QString &base, const QString &fallback);

// folder/name.extension, else "name 2.extension", "name 3.extension", ..., the first at which
// nothing exists. The name is shortened at a character boundary so that the whole file name,
// number included, stays within 255 bytes of UTF-8.
QUrl uniqueStagedFileURL(const QString &folder, const QString &name, const QString &extension);

// Writes data to path (bytes) whole or not at all, through a temporary file renamed into place
// once every write and its sync succeeded; false, and logged, when it could not be written.
bool writeFileAtomically(const QByteArray &path, const QByteArray &data);

// The parent folders of urls, each once, in order.
QStringList parentFolders(const QList<QUrl> &urls);

} // namespace DropImportResolver
