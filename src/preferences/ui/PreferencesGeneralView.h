#pragma once

#include "preferences/ui/StoreAlertRelay.h"

#include <QWidget>

class InitialPaneConfigSection;
class PreferencesAlertPresenter;
class PreferencesStore;
class QCheckBox;
class QComboBox;
class QLabel;

// The General page: how a new window lays out its panes, the drop zone on quit, the Return
// key, clicks on saved workspaces, four switches, appearance, development support and the
// interface language. Every change is stored at once; the page holds no state and follows the
// store. A refused change that the store reports through its alert is shown here.
class PreferencesGeneralView : public QWidget
{
    Q_OBJECT
public:
    // presenter shows the store's alerts; none means message boxes. Neither is owned.
    explicit PreferencesGeneralView(PreferencesStore &store, PreferencesAlertPresenter *presenter = nullptr,
                                    QWidget *parent = nullptr);

    QCheckBox *threePaneSwitch() const { return m_threePane; }
    InitialPaneConfigSection *paneSection(int index) const { return m_sections[index]; }
    QComboBox *dropZonePicker() const { return m_dropZone; }
    QComboBox *enterKeyPicker() const { return m_enterKey; }
    QComboBox *singleClickPicker() const { return m_singleClick; }
    QComboBox *doubleClickPicker() const { return m_doubleClick; }
    QCheckBox *paneHeaderSwitch() const { return m_paneHeader; }
    QCheckBox *searchRightPaneSwitch() const { return m_searchRightPane; }
    QCheckBox *setItemCountSwitch() const { return m_setItemCount; }
    QCheckBox *badgeCountSwitch() const { return m_badgeCount; }
    QComboBox *appearancePicker() const { return m_appearance; }
    QCheckBox *developmentSupportSwitch() const { return m_developmentSupport; }
    QComboBox *languagePicker() const { return m_language; }
    QLabel *languageNote() const { return m_languageNote; }

private:
    QWidget *makeInitialPanesGroup();
    QWidget *makeWorkspaceClickRow();
    QWidget *makeSwitchLine(const QString &firstKey, QCheckBox *first, const QString &secondKey, QCheckBox *second);
    QWidget *makeAppearanceLine();
    QWidget *makeLanguageGroup();
    void connectControls();
    void refresh();

    PreferencesStore &m_store;
    StoreAlertRelay m_alerts;
    QCheckBox *m_threePane;
    InitialPaneConfigSection *m_sections[3] = {};
    QComboBox *m_dropZone;
    QComboBox *m_enterKey;
    QComboBox *m_singleClick;
    QComboBox *m_doubleClick;
    QCheckBox *m_paneHeader;
    QCheckBox *m_searchRightPane;
    QCheckBox *m_setItemCount;
    QCheckBox *m_badgeCount;
    QComboBox *m_appearance;
    QCheckBox *m_developmentSupport;
    QComboBox *m_language;
    QLabel *m_languageNote = nullptr;
};
