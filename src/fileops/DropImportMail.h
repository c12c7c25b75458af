#pragma once

#include "fileops/DropImportFilePromises.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QMimeData;

// A message dragged out of a mail application, saved as an ".eml" file: through the mail
// application's file promise and by asking the application for the message's source, in a race
// that the first leg with a result decides.
namespace DropImportResolver {

// The "message:" URL of a mail drag, or none.
std::optional<QUrl> mailMessageURL(const QMimeData &pasteboard);

// The message ids that a message URL names: the decoded id, then the same without angle
// brackets; empty when the URL cannot be decoded or names nothing.
QStringList mailMessageIdCandidates(const QUrl &messageURL);

// Asks the mail application for the message's source and writes it as an ".eml" file into a
// new staging folder; none when that fails (the unused folder is removed). Worker thread only:
// the mail application may take long to answer.
std::optional<QUrl> stageMailMessageAsEML(const QUrl &messageURL, const std::optional<QString> &title,
                                          const DropImportServices &services);

// Starts the import of a mail drag (main thread): with receivers the race of the promise leg
// (1 second) and the export leg, else the export alone; the export has
// services.mailExportWaitSeconds before the drop ends without it. It finishes on its own.
void startMailImport(const QUrl &messageURL, const std::optional<QString> &title, const PromiseReceivers &receivers,
                     const ImportContextPtr &context);

} // namespace DropImportResolver
