#pragma once

#include "preferences/WorkspaceManagerPrompter.h"

// The workspace manager's questions as message boxes run application-modal, the buttons in
// the order asked, the answer read by position.
class MessageBoxWorkspacePrompter final : public WorkspaceManagerPrompter
{
public:
    int ask(const Question &question) override;
};
