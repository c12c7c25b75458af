#pragma once

#include "fileops/DropImportFinish.h"
#include "fileops/DropImportServices.h"

class DraggingInfo;
class QMimeData;

// Turns whatever another application put on a drag into local files that a drop target can
// copy: existing files, promised files, a mail message (.eml), web links (.webloc) or image data
// (.png). The first strategy that applies decides; the completion runs on the main thread,
// exactly once per drop (an older-style image promise watched by folder may deliver in batches).
namespace DropImportResolver {

// Main thread. draggingInfo is null when the caller has none (a paste). Synchronous outcomes are
// delivered before this returns; promises and mail exports finish later. Everything the import
// needs is read from pasteboard and draggingInfo before this returns.
void resolveURLs(const QMimeData &pasteboard, DraggingInfo *draggingInfo, Completion completion,
                 const DropImportServices &services = DropImportServices::standard());

} // namespace DropImportResolver
