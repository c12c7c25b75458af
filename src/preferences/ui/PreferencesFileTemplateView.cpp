#include "preferences/ui/PreferencesFileTemplateView.h"

#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/FileTemplateTable.h"
#include "preferences/ui/PreferencesText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString localized(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

QLabel *fieldLabel(const char *key, QWidget *parent)
{
    auto *label = new QLabel(localized(key), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Replaces the text only where it differs, keeping the cursor where it can stay.
void setDraft(QLineEdit *field, const QString &value)
{
    if (field->text() == value)
        return;
    const int cursor = field->cursorPosition();
    field->setText(value);
    field->setCursorPosition(qMin(cursor, int(value.size())));
}

} // namespace

PreferencesFileTemplateView::PreferencesFileTemplateView(PreferencesStore &store, QWidget *parent)
    : QWidget(parent),
      m_store(store)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(makeListColumn());
    layout->addWidget(makeEditorColumn(), 1);

    connect(&m_store, &PreferencesStore::fileTemplatesChanged, this, &PreferencesFileTemplateView::refresh);
    connect(&m_store, &PreferencesStore::selectedTemplateIndexChanged, this, &PreferencesFileTemplateView::refresh);
    refresh();
}

QWidget *PreferencesFileTemplateView::makeListColumn()
{
    auto *column = new QWidget(this);
    column->setFixedWidth(360);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(PreferencesText::sectionTitle(localized("prefs.templates.title"), column));
    m_table = new FileTemplateTable(column);
    m_table->setMinimumHeight(0);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    m_restore = new QPushButton(localized("common.restoreDefaults"), column);
    m_add = new QPushButton(QStringLiteral("+"), column);
    m_remove = new QPushButton(QStringLiteral("\u2212"), column);
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    layout->addLayout(buttons);
    connect(m_restore, &QPushButton::clicked, &m_store, &PreferencesStore::restoreDefaultTemplates);
    connect(m_add, &QPushButton::clicked, &m_store, &PreferencesStore::addTemplate);
    connect(m_remove, &QPushButton::clicked, &m_store, &PreferencesStore::removeSelectedTemplate);
    return column;
}

QWidget *PreferencesFileTemplateView::makeEditorColumn()
{
    m_editorStack = new QStackedWidget(this);

    auto *prompt = new QWidget(m_editorStack);
    auto *promptLayout = new QVBoxLayout(prompt);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    promptLayout->addWidget(PreferencesText::secondaryNote(localized("template.selectPrompt"), 0, prompt));
    promptLayout->addStretch(1);
    m_editorStack->addWidget(prompt);

    auto *editor = new QWidget(m_editorStack);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_name = new QLineEdit(editor);
    m_extension = new QLineEdit(editor);
    m_extensionNote = PreferencesText::secondaryNote(QString(), 0, editor);
    m_extensionNote->hide();
    m_content = new QPlainTextEdit(editor);
    m_content->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_content->setMinimumHeight(0);
    m_content->setTabChangesFocus(false);
    layout->addWidget(fieldLabel("template.displayName", editor));
    layout->addWidget(m_name);
    layout->addWidget(fieldLabel("template.extension", editor));
    layout->addWidget(m_extension);
    layout->addWidget(m_extensionNote);
    layout->addWidget(fieldLabel("template.initialContent", editor));
    layout->addWidget(m_content, 1);
    m_editorStack->addWidget(editor);

    // Only the user's own edits are committed; loading the drafts never writes.
    connect(m_name, &QLineEdit::textEdited, this, &PreferencesFileTemplateView::commitName);
    connect(m_extension, &QLineEdit::textEdited, this, &PreferencesFileTemplateView::commitExtension);
    connect(m_content, &QPlainTextEdit::textChanged, this, &PreferencesFileTemplateView::commitContent);
    return m_editorStack;
}

bool PreferencesFileTemplateView::showsEditor() const
{
    return m_editorStack->currentIndex() == 1;
}

std::optional<int> PreferencesFileTemplateView::validSelectedTemplateIndex() const
{
    const std::optional<int> index = m_store.selectedTemplateIndex();
    if (!index || *index < 0 || *index >= m_store.fileTemplates().size())
        return std::nullopt;
    return index;
}

void PreferencesFileTemplateView::refresh()
{
    PreferencesStore *store = &m_store;
    m_table->update(m_store.fileTemplates(), m_store.selectedTemplateIndex(),
                    [store](std::optional<int> index) { store->setSelectedTemplateIndex(index); });
    m_remove->setEnabled(m_store.selectedTemplateIndex().has_value());
    m_editorStack->setCurrentIndex(validSelectedTemplateIndex() ? 1 : 0);
    syncDrafts();
}

void PreferencesFileTemplateView::syncDrafts()
{
    m_syncingDrafts = true;
    if (const auto index = validSelectedTemplateIndex()) {
        const FileTemplate &selected = m_store.fileTemplates().at(*index);
        setDraft(m_name, selected.name);
        setDraft(m_extension, selected.fileExtension);
        if (m_content->toPlainText() != selected.content)
            m_content->setPlainText(selected.content);
    } else {
        setDraft(m_name, QString());
        setDraft(m_extension, QString());
        if (!m_content->toPlainText().isEmpty())
            m_content->clear();
    }
    m_syncingDrafts = false;
    m_extensionNote->hide();
}

void PreferencesFileTemplateView::commitName(const QString &value)
{
    const auto index = validSelectedTemplateIndex();
    if (!index || m_store.fileTemplates().at(*index).name == value)
        return;
    m_store.updateSelectedTemplate(value, std::nullopt, std::nullopt);
}

void PreferencesFileTemplateView::commitExtension(const QString &value)
{
    const auto index = validSelectedTemplateIndex();
    if (!index)
        return;
    const auto problem = PreferencesStore::templateExtensionProblem(value);
    m_extensionNote->setVisible(problem.has_value());
    m_extensionNote->setText(problem ? L10n::text(*problem) : QString());
    if (problem || m_store.fileTemplates().at(*index).fileExtension == value)
        return;
    m_store.updateSelectedTemplate(std::nullopt, value, std::nullopt);
}

void PreferencesFileTemplateView::commitContent()
{
    if (m_syncingDrafts)
        return;
    const auto index = validSelectedTemplateIndex();
    const QString value = m_content->toPlainText();
    if (!index || m_store.fileTemplates().at(*index).content == value)
        return;
    m_store.updateSelectedTemplate(std::nullopt, std::nullopt, value);
}
