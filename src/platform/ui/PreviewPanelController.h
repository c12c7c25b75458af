#pragma once

#include <QUrl>
#include <optional>

class PreviewPanel;
class QKeyEvent;

// A controller of the shared preview panel: the panel looks for one along the chain of widgets
// that holds the keyboard focus, and the first that accepts drives it. Once in control it is the
// panel's data source (how many items, which one at an index) and its delegate (keys pressed in
// the panel). Main thread only.
class PreviewPanelController
{
public:
    virtual ~PreviewPanelController() = default;

    virtual bool acceptsPreviewPanelControl(PreviewPanel &panel) = 0;
    virtual void beginPreviewPanelControl(PreviewPanel &panel) = 0;
    virtual void endPreviewPanelControl(PreviewPanel &panel) = 0;

    virtual int numberOfPreviewItems(PreviewPanel &panel) = 0;
    // None for an index that is not below the number of items.
    virtual std::optional<QUrl> previewItemAt(PreviewPanel &panel, int index) = 0;
    // A key pressed or released while the panel has the focus; true when it was handled.
    virtual bool previewPanelHandleKeyEvent(PreviewPanel &panel, QKeyEvent &event) = 0;
};
