#pragma once

#include <QString>

// The main menu's commands on the items of a pane: the Edit menu's commands once no text
// editor has the focus, and the item commands of the File and View menus. A pane that offers
// them answers WindowPane::commands(); the menu treats a pane without them as one where none
// of these commands can act. Commands are named as the menu's ("copy:", "performDelete:").
// Main thread only.
class PaneCommands
{
public:
    virtual ~PaneCommands() = default;

    // Whether the command can act now ("copy:", "cut:", "paste:", "duplicate:", "selectAll:");
    // false for commands the pane does not answer.
    virtual bool canPerformEditCommand(const QString &action) const = 0;
    virtual void performEditCommand(const QString &action) = 0;

    virtual void showSelectionInFinder() = 0;
    virtual void deleteSelectedItems() = 0;
    virtual void showInfo() = 0;
    virtual void showSummaryInfo() = 0;
    virtual void openSmartRenameForSelection() = 0;
    virtual void createNewFolder() = 0;
    virtual void makeAlias() = 0;
    // A new pane tab seeded from the pane's folder; at the tab limit the pane beeps.
    virtual void newPaneTab() = 0;
};
