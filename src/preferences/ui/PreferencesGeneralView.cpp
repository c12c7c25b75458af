#include "preferences/ui/PreferencesGeneralView.h"

#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/InitialPaneConfigSection.h"
#include "preferences/ui/PreferencesAlertPresenter.h"
#include "preferences/ui/PreferencesText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int labelWidth = 217;
constexpr int workspaceLabelWidth = 225;

QString localized(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

QComboBox *picker(int width, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setFixedWidth(width);
    return box;
}

QCheckBox *switchControl(QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    return box;
}

QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets, int spacing = 10, bool stretch = true)
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    if (stretch)
        layout->addStretch(1);
    return container;
}

void selectData(QComboBox *box, const QVariant &value)
{
    box->setCurrentIndex(box->findData(value));
}

} // namespace

PreferencesGeneralView::PreferencesGeneralView(PreferencesStore &store, PreferencesAlertPresenter *presenter,
                                               QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_alerts(store, presenter ? *presenter : PreferencesAlertPresenter::messageBox(), this),
      m_threePane(switchControl(this)),
      m_dropZone(picker(220, this)),
      m_enterKey(picker(220, this)),
      m_singleClick(picker(180, this)),
      m_doubleClick(picker(180, this)),
      m_paneHeader(switchControl(this)),
      m_searchRightPane(switchControl(this)),
      m_setItemCount(switchControl(this)),
      m_badgeCount(switchControl(this)),
      m_appearance(picker(80, this)),
      m_developmentSupport(switchControl(this)),
      m_language(picker(220, this))
{
    m_dropZone->addItem(localized("prefs.dropzone.keep"), rawValue(DropZoneCleanupMode::keep));
    m_dropZone->addItem(localized("prefs.dropzone.safePutBack"), rawValue(DropZoneCleanupMode::safePutBack));
    m_dropZone->addItem(localized("prefs.dropzone.trash"), rawValue(DropZoneCleanupMode::trash));
    for (EnterKeyBehavior behavior : allEnterKeyBehaviors())
        m_enterKey->addItem(title(behavior), rawValue(behavior));
    for (QComboBox *box : {m_singleClick, m_doubleClick}) {
        for (WorkspaceExpansionBehavior behavior : allWorkspaceExpansionBehaviors())
            box->addItem(title(behavior), rawValue(behavior));
    }
    for (AppAppearance appearance : allAppAppearances())
        m_appearance->addItem(title(appearance), rawValue(appearance));
    // The choices are longer here than the narrow picker was made for.
    m_appearance->setMinimumWidth(80);
    m_appearance->setMaximumWidth(QWIDGETSIZE_MAX);
    m_appearance->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_appearance->setAccessibleName(localized("prefs.appearance.title"));
    m_developmentSupport->setAccessibleName(localized("prefs.general.showDevelopmentSupport"));
    // The two languages are offered under their own names, whatever the interface language.
    m_language->addItem(localized("prefs.language.system"), rawValue(AppLanguage::system));
    m_language->addItem(QStringLiteral("日本語"), rawValue(AppLanguage::japanese));
    m_language->addItem(QStringLiteral("English"), rawValue(AppLanguage::english));
    m_language->setAccessibleName(localized("prefs.language.title"));
    m_language->setToolTip(localized("prefs.language.help"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makeInitialPanesGroup());
    layout->addWidget(PreferencesText::separator(this));
    layout->addWidget(row(this, {PreferencesText::labelColumn(localized("prefs.general.dropZoneOnQuit"), labelWidth, this, m_dropZone),
                                 m_dropZone}));
    layout->addWidget(row(this, {PreferencesText::labelColumn(localized("prefs.general.enterKeyBehavior"), labelWidth, this, m_enterKey),
                                 m_enterKey}));
    layout->addWidget(makeWorkspaceClickRow());
    layout->addWidget(PreferencesText::separator(this));
    layout->addWidget(makeSwitchLine("prefs.general.showPaneHeader", m_paneHeader, "prefs.general.searchRightPane",
                                     m_searchRightPane));
    layout->addWidget(makeSwitchLine("prefs.general.showWorkspaceSetItemCount", m_setItemCount,
                                     "prefs.general.showDropZoneToolbarBadgeCount", m_badgeCount));
    layout->addWidget(PreferencesText::separator(this));
    layout->addWidget(makeAppearanceLine());
    layout->addWidget(PreferencesText::separator(this));
    layout->addWidget(makeLanguageGroup());
    layout->addStretch(1);

    connectControls();
    connect(&m_store, &PreferencesStore::changed, this, &PreferencesGeneralView::refresh);
    refresh();
    m_alerts.presentIfAny();
}

QWidget *PreferencesGeneralView::makeInitialPanesGroup()
{
    auto *group = new QWidget(this);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(localized("prefs.general.initialPane"), group);
    title->setTextFormat(Qt::PlainText);
    m_threePane->setText(localized("prefs.general.threePaneMode"));
    m_threePane->setLayoutDirection(Qt::RightToLeft); // the switch sits after its title
    auto *header = new QWidget(group);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(title);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_threePane);
    layout->addWidget(header);
    const InitialPaneTarget panes[] = {InitialPaneTarget::left, InitialPaneTarget::right, InitialPaneTarget::bottom};
    for (int i = 0; i < 3; ++i) {
        m_sections[i] = new InitialPaneConfigSection(m_store, panes[i], group);
        layout->addWidget(m_sections[i]);
    }
    return group;
}

QWidget *PreferencesGeneralView::makeWorkspaceClickRow()
{
    auto column = [this](const char *captionKey, QComboBox *box) {
        auto *container = new QWidget(this);
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        QLabel *caption = PreferencesText::secondaryNote(localized(captionKey), 11, container);
        caption->setWordWrap(false);
        caption->setContentsMargins(5, 0, 0, 0);
        layout->addWidget(caption);
        layout->addWidget(box);
        return container;
    };
    QWidget *columns = row(this,
                           {column("prefs.general.workspaceExpansion.singleClick", m_singleClick),
                            column("prefs.general.workspaceExpansion.doubleClick", m_doubleClick)},
                           8);
    return row(this, {PreferencesText::labelColumn(localized("prefs.general.workspaceExpansion"), workspaceLabelWidth, this),
                      columns});
}

QWidget *PreferencesGeneralView::makeSwitchLine(const QString &firstKey, QCheckBox *first, const QString &secondKey,
                                                QCheckBox *second)
{
    return row(this, {row(this, {PreferencesText::labelColumn(L10n::text(firstKey), labelWidth, this, first), first}, 10, false),
                      row(this, {PreferencesText::labelColumn(L10n::text(secondKey), labelWidth, this, second), second}, 10,
                          false)});
}

QWidget *PreferencesGeneralView::makeAppearanceLine()
{
    auto *line = new QWidget(this);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(PreferencesText::labelColumn(localized("prefs.appearance.title"), labelWidth, line, m_appearance));
    layout->addWidget(m_appearance);
    layout->addStretch(1);
    layout->addWidget(PreferencesText::labelColumn(localized("prefs.general.showDevelopmentSupport"), labelWidth, line, m_developmentSupport));
    layout->addWidget(m_developmentSupport);
    return line;
}

QWidget *PreferencesGeneralView::makeLanguageGroup()
{
    auto *group = new QWidget(this);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(row(group, {PreferencesText::labelColumn(localized("prefs.language.title"), labelWidth, group, m_language),
                                  m_language}));
    m_languageNote = PreferencesText::secondaryNote(QString(), 12, group);
    layout->addWidget(m_languageNote);
    layout->addWidget(PreferencesText::secondaryNote(localized("prefs.language.systemUI"), 11, group));
    return group;
}

void PreferencesGeneralView::connectControls()
{
    // Only the signals of the user's own changes are connected, so refresh() never writes back.
    connect(m_threePane, &QCheckBox::clicked, this, [this](bool on) {
        InitialPaneSettings changed = m_store.initialPaneSettings();
        changed.bottom.isVisible = on;
        m_store.setInitialPaneSettings(changed);
        Settings::shared().setInitialPaneSettings(m_store.initialPaneSettings());
    });
    connect(m_dropZone, &QComboBox::activated, this, [this](int index) {
        const auto mode = dropZoneCleanupModeFromRawValue(m_dropZone->itemData(index).toInt());
        m_store.setDropZoneCleanupMode(*mode);
        Settings::shared().setDropZoneCleanupMode(*mode);
    });
    connect(m_enterKey, &QComboBox::activated, this, [this](int index) {
        const auto behavior = enterKeyBehaviorFromRawValue(m_enterKey->itemData(index).toInt());
        m_store.setEnterKeyBehavior(*behavior);
        Settings::shared().setEnterKeyBehavior(*behavior);
    });
    connect(m_singleClick, &QComboBox::activated, this, [this](int index) {
        const auto behavior = workspaceExpansionBehaviorFromRawValue(m_singleClick->itemData(index).toInt());
        m_store.setWorkspaceSingleClickBehavior(*behavior);
        Settings::shared().setWorkspaceSingleClickBehavior(*behavior);
    });
    connect(m_doubleClick, &QComboBox::activated, this, [this](int index) {
        const auto behavior = workspaceExpansionBehaviorFromRawValue(m_doubleClick->itemData(index).toInt());
        m_store.setWorkspaceDoubleClickBehavior(*behavior);
        Settings::shared().setWorkspaceDoubleClickBehavior(*behavior);
    });
    connect(m_paneHeader, &QCheckBox::clicked, this, [this](bool on) {
        m_store.setShowPaneHeader(on);
        Settings::shared().setShowPaneHeader(on); // posts paneHeaderVisibilityChanged
    });
    connect(m_searchRightPane, &QCheckBox::clicked, this, [this](bool on) {
        m_store.setSearchInRightPane(on);
        Settings::shared().setSearchInRightPane(on);
    });
    connect(m_setItemCount, &QCheckBox::clicked, this, [this](bool on) {
        m_store.setShowWorkspaceSetItemCount(on);
        Settings::shared().setShowWorkspaceSetItemCount(on); // posts sidebarVisibilityChanged
    });
    connect(m_badgeCount, &QCheckBox::clicked, this, [this](bool on) {
        m_store.setShowDropZoneToolbarBadgeCount(on);
        Settings::shared().setShowDropZoneToolbarBadgeCount(on); // posts dropZoneToolbarBadgeVisibilityChanged
    });
    connect(m_appearance, &QComboBox::activated, this, [this](int index) {
        const auto appearance = appAppearanceFromRawValue(m_appearance->itemData(index).toString());
        // The windows recolour before the page learns of the change.
        Settings::shared().setAppAppearance(*appearance);
        m_store.setAppAppearance(*appearance);
    });
    connect(m_developmentSupport, &QCheckBox::clicked, this, [this](bool on) {
        Settings::shared().setShowDevelopmentSupport(on); // stores and posts only a change
        m_store.setShowDevelopmentSupport(on);
    });
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_store.setAppLanguage(*appLanguageFromRawValue(m_language->itemData(index).toString()));
    });
}

void PreferencesGeneralView::refresh()
{
    m_threePane->setChecked(m_store.initialPaneSettings().bottom.isVisible);
    selectData(m_dropZone, rawValue(m_store.dropZoneCleanupMode()));
    selectData(m_enterKey, rawValue(m_store.enterKeyBehavior()));
    selectData(m_singleClick, rawValue(m_store.workspaceSingleClickBehavior()));
    selectData(m_doubleClick, rawValue(m_store.workspaceDoubleClickBehavior()));
    m_paneHeader->setChecked(m_store.showPaneHeader());
    m_searchRightPane->setChecked(m_store.searchInRightPane());
    m_setItemCount->setChecked(m_store.showWorkspaceSetItemCount());
    m_badgeCount->setChecked(m_store.showDropZoneToolbarBadgeCount());
    selectData(m_appearance, rawValue(m_store.appAppearance()));
    m_developmentSupport->setChecked(m_store.showDevelopmentSupport());
    selectData(m_language, rawValue(m_store.appLanguage()));
    // The note compares the stored choices, not the languages they resolve to.
    const bool atLaunchLanguage = m_store.appLanguage() == appliedAppLanguage();
    m_languageNote->setText(localized(atLaunchLanguage ? "prefs.language.help" : "prefs.language.restartRequired"));
    PreferencesText::setSecondary(m_languageNote, atLaunchLanguage);
}
