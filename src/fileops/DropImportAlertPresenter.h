#pragma once

// Tells the user that a drop could not be imported. The widget layer supplies the real one;
// the core library never shows anything itself. Called on the main thread.
class DropImportAlertPresenter
{
public:
    virtual ~DropImportAlertPresenter() = default;

    virtual void showImportFailedAlert() = 0;
};
