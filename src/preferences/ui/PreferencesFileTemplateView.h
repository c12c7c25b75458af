#pragma once

#include <QWidget>
#include <optional>

class FileTemplateTable;
class PreferencesStore;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The file templates page: the list with Restore Defaults, "+" and "−", and an editor of the
// selected template whose three fields are committed at every change. The fields are drafts:
// they are loaded from the selected template only where they differ from it, so text being
// typed stays put, and an extension that cannot be part of a file name is not stored; the page
// says why under the field.
class PreferencesFileTemplateView : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesFileTemplateView(PreferencesStore &store, QWidget *parent = nullptr);

    FileTemplateTable *table() const { return m_table; }
    QPushButton *restoreDefaultsButton() const { return m_restore; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *extensionField() const { return m_extension; }
    QLabel *extensionNote() const { return m_extensionNote; }
    QPlainTextEdit *contentEditor() const { return m_content; }
    // The editor while a template is selected, else the prompt.
    bool showsEditor() const;

    std::optional<int> validSelectedTemplateIndex() const;

private:
    QWidget *makeListColumn();
    QWidget *makeEditorColumn();
    void refresh();
    void syncDrafts();
    void commitName(const QString &value);
    void commitExtension(const QString &value);
    void commitContent();

    PreferencesStore &m_store;
    FileTemplateTable *m_table = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QStackedWidget *m_editorStack = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_extension = nullptr;
    QLabel *m_extensionNote = nullptr;
    QPlainTextEdit *m_content = nullptr;
    bool m_syncingDrafts = false;
};
