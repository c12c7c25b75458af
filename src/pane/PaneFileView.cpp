#include "pane/PaneFileView.h"

#include "pane/ViewFocusGate.h"

bool PaneFileView::keysMoveNow(bool asked) const
{
    return asked && (!m_focusGate || m_focusGate->mayFocusNow());
}
