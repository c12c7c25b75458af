#include "rename/ui/SmartRenameViewController.h"

#include "platform/L10n.h"
#include "rename/SmartRenameFolderListing.h"
#include "rename/SmartRenamePreviewModel.h"
#include "rename/ui/SmartRenameTargetNameDelegate.h"
#include "rename/ui/SmartRenameWindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString text(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

QComboBox *positionChooser(QWidget *parent)
{
    auto *chooser = new QComboBox(parent);
    chooser->addItem(text("smartRename.position.before"), int(SmartRenameRules::Position::before));
    chooser->addItem(text("smartRename.position.after"), int(SmartRenameRules::Position::after));
    return chooser;
}

SmartRenameRules::Position positionOf(const QComboBox *chooser)
{
    return SmartRenameRules::Position(chooser->currentData().toInt());
}

void showPosition(QComboBox *chooser, SmartRenameRules::Position position)
{
    chooser->setCurrentIndex(chooser->findData(int(position)));
}

// The label a screen reader names field by: a placeholder goes once text is typed, and is no name.
QLabel *fieldLabel(const char *key, QWidget *parent, QWidget *field)
{
    auto *label = new QLabel(text(key), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    return label;
}

// The window's title as a name, without the ellipsis of the menu item it shares.
QString previewListName()
{
    QString title = L10n::text(QStringLiteral("menu.smartRename"));
    while (title.endsWith(QChar(0x2026)) || title.endsWith(QLatin1Char('.')))
        title.chop(1);
    return title;
}

} // namespace

SmartRenameViewController::SmartRenameViewController(const SmartRenameSourceItems &items, ApplyHandler onApply,
                                                     QWidget *parent)
    : QWidget(parent), m_preview(std::make_shared<const SmartRenamePreview>(items)), m_onApply(std::move(onApply))
{
    m_listing = new SmartRenameFolderListing(m_preview->folders(), this);
    m_model = new SmartRenamePreviewModel(this);
    m_model->setPreview(m_preview);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(buildRules());

    m_previewView = new QTreeView(this);
    // No label stands above the list: a screen reader names it by its window's title.
    m_previewView->setAccessibleName(previewListName());
    m_previewView->setModel(m_model);
    m_previewView->setRootIsDecorated(false);
    m_previewView->setUniformRowHeights(true);
    m_previewView->setAlternatingRowColors(true);
    m_previewView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_previewView->setItemDelegateForColumn(SmartRenamePreviewModel::targetColumn,
                                            new SmartRenameTargetNameDelegate(m_previewView));
    m_previewView->header()->setStretchLastSection(true);
    m_previewView->header()->resizeSection(SmartRenamePreviewModel::originalColumn, 420);
    m_previewView->header()->resizeSection(SmartRenamePreviewModel::targetColumn, 420);
    layout->addWidget(m_previewView, 1);

    auto *buttons = new QHBoxLayout;
    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setForegroundRole(QPalette::PlaceholderText);
    buttons->addWidget(m_summaryLabel, 1);
    m_cancelButton = new QPushButton(text("common.cancel"), this);
    m_executeButton = new QPushButton(text("smartRename.execute"), this);
    m_cancelButton->setAutoDefault(false);
    m_executeButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_executeButton);
    layout->addLayout(buttons);

    connect(m_cancelButton, &QPushButton::clicked, this, &SmartRenameViewController::cancel);
    connect(m_executeButton, &QPushButton::clicked, this, &SmartRenameViewController::execute);
    connect(m_listing, &SmartRenameFolderListing::entriesChanged, this, &SmartRenameViewController::recompute);
    connectEdits();
    recompute();
    m_listing->start();
    // The keys start in Find. Not as the sheet's focus proxy: Tab then stood on the sheet itself
    // in its place before the rules and went to Find, so the Replace check box was never reached.
    m_findField->setFocus();
}

SmartRenameViewController::~SmartRenameViewController() = default;

void SmartRenameViewController::installAsSheetContent()
{
    SmartRenameWindowController::setContentFactory(
        [](const SmartRenameSourceItems &items, SmartRenameWindowController::ApplyHandler onApply,
           SmartRenameWindowController &window) -> QWidget * {
            auto *content = new SmartRenameViewController(items, std::move(onApply), &window);
            QPointer<SmartRenameWindowController> sheet(&window);
            content->onCancel = [sheet] {
                if (sheet)
                    sheet->endSheet();
            };
            return content;
        });
}

QWidget *SmartRenameViewController::buildRules()
{
    auto *rules = new QWidget(this);
    auto *grid = new QGridLayout(rules);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    m_replaceCheck = new QCheckBox(text("smartRename.rule.replace"), rules);
    m_findField = new QLineEdit(rules);
    m_findField->setPlaceholderText(text("smartRename.find"));
    m_replacementField = new QLineEdit(rules);
    m_replacementField->setPlaceholderText(text("smartRename.replaceWith"));
    m_matchCaseCheck = new QCheckBox(text("smartRename.matchCase"), rules);
    grid->addWidget(m_replaceCheck, 0, 0);
    grid->addWidget(fieldLabel("smartRename.find", rules, m_findField), 0, 1);
    grid->addWidget(m_findField, 0, 2);
    grid->addWidget(fieldLabel("smartRename.replaceWith", rules, m_replacementField), 0, 3);
    grid->addWidget(m_replacementField, 0, 4);
    grid->addWidget(m_matchCaseCheck, 0, 5);

    m_addTextCheck = new QCheckBox(text("smartRename.rule.addText"), rules);
    m_addTextField = new QLineEdit(rules);
    m_addTextField->setPlaceholderText(text("smartRename.text"));
    m_addTextPosition = positionChooser(rules);
    showPosition(m_addTextPosition, SmartRenameRules::Position::after);
    grid->addWidget(m_addTextCheck, 1, 0);
    grid->addWidget(fieldLabel("smartRename.text", rules, m_addTextField), 1, 1);
    grid->addWidget(m_addTextField, 1, 2);
    grid->addWidget(fieldLabel("smartRename.position", rules, m_addTextPosition), 1, 3);
    grid->addWidget(m_addTextPosition, 1, 4, Qt::AlignLeft);

    m_numberCheck = new QCheckBox(text("smartRename.rule.number"), rules);
    m_numberStart = new QSpinBox(rules);
    m_numberStart->setRange(0, 999999999);
    m_numberStart->setValue(1);
    m_numberDigits = new QSpinBox(rules);
    m_numberDigits->setRange(1, SmartRenameRules::Number::maximumDigits);
    m_numberDigits->setValue(1);
    m_numberPosition = positionChooser(rules);
    showPosition(m_numberPosition, SmartRenameRules::Position::after);
    auto *numberFields = new QHBoxLayout;
    numberFields->addWidget(m_numberStart);
    numberFields->addWidget(fieldLabel("smartRename.digits", rules, m_numberDigits));
    numberFields->addWidget(m_numberDigits);
    numberFields->addStretch(1);
    grid->addWidget(m_numberCheck, 2, 0);
    grid->addWidget(fieldLabel("smartRename.start", rules, m_numberStart), 2, 1);
    grid->addLayout(numberFields, 2, 2);
    grid->addWidget(fieldLabel("smartRename.position", rules, m_numberPosition), 2, 3);
    grid->addWidget(m_numberPosition, 2, 4, Qt::AlignLeft);

    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    return rules;
}

void SmartRenameViewController::connectEdits()
{
    // Typing into a rule's field means the rule is wanted.
    const auto turnOn = [this](QCheckBox *check) {
        return [this, check] {
            if (!m_settingRules && !check->isChecked()) {
                const QSignalBlocker quiet(check); // one recomputation for the keystroke
                check->setChecked(true);
            }
            recompute();
        };
    };
    connect(m_findField, &QLineEdit::textEdited, this, turnOn(m_replaceCheck));
    connect(m_replacementField, &QLineEdit::textEdited, this, turnOn(m_replaceCheck));
    connect(m_addTextField, &QLineEdit::textEdited, this, turnOn(m_addTextCheck));
    connect(m_numberStart, &QSpinBox::valueChanged, this, turnOn(m_numberCheck));
    connect(m_numberDigits, &QSpinBox::valueChanged, this, turnOn(m_numberCheck));
    for (QCheckBox *check : {m_replaceCheck, m_matchCaseCheck, m_addTextCheck, m_numberCheck})
        connect(check, &QCheckBox::toggled, this, &SmartRenameViewController::recompute);
    for (QComboBox *chooser : {m_addTextPosition, m_numberPosition})
        connect(chooser, &QComboBox::currentIndexChanged, this, &SmartRenameViewController::recompute);
}

SmartRenameRules SmartRenameViewController::rules() const
{
    SmartRenameRules rules;
    rules.replace = {m_replaceCheck->isChecked(), m_findField->text(), m_replacementField->text(),
                     m_matchCaseCheck->isChecked()};
    rules.addText = {m_addTextCheck->isChecked(), m_addTextField->text(), positionOf(m_addTextPosition)};
    rules.number = {m_numberCheck->isChecked(), m_numberStart->value(), m_numberDigits->value(),
                    positionOf(m_numberPosition)};
    return rules;
}

void SmartRenameViewController::setRules(const SmartRenameRules &rules)
{
    m_settingRules = true;
    m_replaceCheck->setChecked(rules.replace.enabled);
    m_findField->setText(rules.replace.find);
    m_replacementField->setText(rules.replace.replacement);
    m_matchCaseCheck->setChecked(rules.replace.matchCase);
    m_addTextCheck->setChecked(rules.addText.enabled);
    m_addTextField->setText(rules.addText.text);
    showPosition(m_addTextPosition, rules.addText.position);
    m_numberCheck->setChecked(rules.number.enabled);
    m_numberStart->setValue(rules.number.start);
    m_numberDigits->setValue(rules.number.digits);
    showPosition(m_numberPosition, rules.number.position);
    m_settingRules = false;
    recompute();
}

SmartRenamePreviewResults SmartRenameViewController::results() const
{
    return m_model->results();
}

void SmartRenameViewController::recompute()
{
    if (m_settingRules)
        return;
    m_model->setOutcome(m_preview->evaluate(rules(), m_listing->entries()));
    updateSummary();
    emit resultsChanged();
}

bool SmartRenameViewController::canExecute() const
{
    const SmartRenamePreview::Outcome &outcome = m_model->outcome();
    return !m_applied && outcome.changedCount > 0 && outcome.conflictCount == 0 && m_listing->isComplete();
}

void SmartRenameViewController::updateSummary()
{
    const SmartRenamePreview::Outcome &outcome = m_model->outcome();
    const qsizetype conflicts = outcome.conflictCount;
    QString summary =
        L10n::format(QStringLiteral("smartRename.summaryFormat"),
                     {QLocale().toString(qlonglong(outcome.changedCount)), QLocale().toString(m_preview->count())});
    if (conflicts > 0)
        summary += QStringLiteral("  ·  ") + L10n::format(QStringLiteral("smartRename.conflictCountFormat"),
                                                          {QLocale().toString(qlonglong(conflicts))});
    if (!m_listing->isComplete())
        summary += QStringLiteral("  ·  ") + text("smartRename.readingFolders");
    m_summaryLabel->setText(summary);
    m_executeButton->setEnabled(canExecute());
}

void SmartRenameViewController::execute()
{
    if (!canExecute())
        return;
    const SmartRenamePreview::Outcome &outcome = m_model->outcome();
    SmartRenamePreviewResults changed;
    for (qsizetype i = 0; i < m_preview->count(); ++i) {
        if (outcome.changes.at(i))
            changed.append(m_preview->result(outcome, i));
    }
    // Once only: a second Rename would rename the renamed items again.
    m_applied = true;
    m_executeButton->setEnabled(false);
    if (m_onApply)
        m_onApply(changed);
}

void SmartRenameViewController::cancel()
{
    if (onCancel)
        onCancel();
}

void SmartRenameViewController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        execute();
        return;
    }
    QWidget::keyPressEvent(event);
}
