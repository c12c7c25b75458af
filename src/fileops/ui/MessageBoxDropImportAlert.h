#pragma once

#include "fileops/DropImportAlertPresenter.h"

// The drop-import failure alert as a warning message box: a sheet (window-modal) on the active
// window, else on the first visible main window, else application-modal. Its answer is not used.
class MessageBoxDropImportAlert final : public DropImportAlertPresenter
{
public:
    void showImportFailedAlert() override;

    // The presenter the drop targets pass to the import; it holds no state.
    static MessageBoxDropImportAlert &shared();
};
