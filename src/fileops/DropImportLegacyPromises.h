#pragma once

#include "fileops/DropImportServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class DraggingInfo;
class QMimeData;

// Files promised in the older way: the drag names the promised types, and writes the files
// only once the receiving side has asked for them in a folder of its choice.
namespace DropImportResolver {

// True when the drag is an older-style promise of images and nothing else.
bool hasLegacyImagePromise(const QMimeData &pasteboard);

// The files of names inside folder, in name order; none as soon as one name is not a plain,
// distinct image file name (empty, "." or "..", holding "/", NUL or another control character,
// longer than 255 bytes, or without an image extension).
std::optional<QList<QUrl>> legacyImageFileURLs(const QStringList &names, const QString &folder);

// Asks the drag for its promised files in a new staging folder and returns those that exist at
// once, in name order. An unused folder is removed again.
QList<QUrl> resolveLegacyPromisedFiles(DraggingInfo &draggingInfo, const DropImportServices &services);

// A promised name that can only name an item directly inside its folder.
bool isPlainPromisedName(const QString &name);
// A type identifier or MIME type name of an image type.
bool isImageTypeName(const QString &identifier);
// A file-name extension of an image type.
bool isImageFileExtension(const QString &extension);

} // namespace DropImportResolver
