#pragma once

#include "model/InitialPaneTarget.h"

#include <QWidget>

class PaneConfigRow;
class PreferencesStore;

// The start settings of one pane of a new window, edited through the store: the pane's mode
// (at most one pane may start as the drop zone), its folder and a reset to the built-in folder.
// A hidden bottom pane keeps its row, disabled. Follows the store's initialPaneSettings.
class InitialPaneConfigSection : public QWidget
{
    Q_OBJECT
public:
    InitialPaneConfigSection(PreferencesStore &store, InitialPaneTarget pane, QWidget *parent = nullptr);

    PaneConfigRow *row() const { return m_row; }

private:
    void refresh();

    PreferencesStore &m_store;
    const InitialPaneTarget m_pane;
    PaneConfigRow *m_row;
};
