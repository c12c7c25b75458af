#pragma once

#include "fileops/DropImportFinish.h"

class DraggingInfo;

namespace DropImportResolver {

// Collects the images of an older-style image promise once they have been written completely
// into a new staging folder (main thread). When the drag names its files, the drop finishes once
// with all of them or none within 30 seconds; when it names none, the folder is watched for 30
// seconds and every settled group of images is delivered on its own, followed by one empty
// delivery when not everything in the folder was delivered. Every delivery carries a clean-up
// action that removes its files; the staging folder goes once nothing more can come.
void startLegacyImageRecovery(DraggingInfo &draggingInfo, const ImportContextPtr &context);

} // namespace DropImportResolver
