#pragma once

#include "rename/SmartRenamePreviewResult.h"

#include <QDialog>
#include <QPointer>
#include <functional>

// The window smart rename runs in: a window-modal sheet on the window it was opened from,
// titled "menu.smartRename", 1280 x 720 (at least 1100 x 620), hosting the content a factory
// makes for the items. The content edits the rules and shows the preview; when the person
// executes it, it calls its apply handler with the results, at most once, and the sheet then
// ends by itself; Cancel or closing the window ends it without applying. The window deletes
// itself once it has ended. Main thread only.
class SmartRenameWindowController : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kMinimumWidth = 1100;
    static constexpr int kMinimumHeight = 620;

    using ApplyHandler = std::function<void(const SmartRenamePreviewResults &results)>;
    // Makes the content for the items (shown in the order given); the window owns it.
    using ContentFactory = std::function<QWidget *(const SmartRenameSourceItems &items, ApplyHandler onApply,
                                                   SmartRenameWindowController &window)>;

    // The content every window is made with from now on; an empty factory means none.
    static void setContentFactory(ContentFactory factory);

    // A new window for the items whose content reports to onApply; none when no content can be
    // made. parentWindow: the window the sheet goes on (the new window is its child).
    static SmartRenameWindowController *make(const SmartRenameSourceItems &items, ApplyHandler onApply,
                                             QWidget *parentWindow);

    QWidget *content() const { return m_content; }
    const SmartRenameSourceItems &sourceItems() const { return m_items; }
    bool hasApplied() const { return m_applied; }

    // Shows the window as a sheet on its parent window.
    void beginSheet();
    // Ends the sheet without applying (Cancel).
    void endSheet();

private:
    SmartRenameWindowController(const SmartRenameSourceItems &items, QWidget *parentWindow);
    void apply(const ApplyHandler &onApply, const SmartRenamePreviewResults &results);

    SmartRenameSourceItems m_items;
    QPointer<QWidget> m_content;
    bool m_applied = false;
};
