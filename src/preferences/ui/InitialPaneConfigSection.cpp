#include "preferences/ui/InitialPaneConfigSection.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PaneConfigRow.h"

#include <QVBoxLayout>

InitialPaneConfigSection::InitialPaneConfigSection(PreferencesStore &store, InitialPaneTarget pane, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_pane(pane),
      m_row(new PaneConfigRow(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    layout->addWidget(m_row);
    connect(&m_store, &PreferencesStore::initialPaneSettingsChanged, this, &InitialPaneConfigSection::refresh);
    refresh();
}

void InitialPaneConfigSection::refresh()
{
    const InitialPaneSettings &settings = m_store.initialPaneSettings();
    const InitialPaneMode mode = m_store.initialPaneMode(m_pane);
    PaneConfigRow::Configuration c;
    c.title = title(m_pane);
    c.titleWidth = 100;
    c.mode = mode;
    c.directoryPath = m_pane == InitialPaneTarget::left    ? settings.left.directoryPath
                      : m_pane == InitialPaneTarget::right ? settings.right.directoryPath
                                                           : settings.bottom.directoryPath;
    c.canSelectDropZone = !m_store.otherDropZonePane(m_pane) || mode == InitialPaneMode::dropZone;
    c.isEnabled = m_pane != InitialPaneTarget::bottom || settings.bottom.isVisible;
    c.resetButtonTitle = L10n::text(QStringLiteral("common.defaultValue"));
    PreferencesStore *store = &m_store;
    const InitialPaneTarget pane = m_pane;
    c.onModeChange = [store, pane](InitialPaneMode chosen) { store->setInitialPaneMode(chosen, pane); };
    c.onBrowse = [store, pane] { store->chooseInitialPaneFolder(pane); };
    c.onReset = [store, pane] { store->resetInitialPaneFolder(pane); };
    m_row->apply(std::move(c));
}
