#pragma once

#include "rename/SmartRenamePreview.h"
#include "rename/SmartRenamePreviewResult.h"
#include "rename/SmartRenameRules.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;
class SmartRenameFolderListing;
class SmartRenamePreviewModel;

// The content of the smart-rename window: the rules (replace, add text, number, each on a check
// box), the preview of every item in the given order, recomputed on every edit, and Cancel and
// Rename. Rename is possible only while some name changes, no new name conflicts and every
// folder of the items has been read; it then calls onApply once with the results that change
// and never again. Cancel calls onCancel and never onApply. Typing into a rule's field turns the
// rule on. Main thread only.
class SmartRenameViewController : public QWidget
{
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const SmartRenamePreviewResults &changedResults)>;

    SmartRenameViewController(const SmartRenameSourceItems &items, ApplyHandler onApply, QWidget *parent = nullptr);
    ~SmartRenameViewController() override;

    // Makes this the content of every smart-rename sheet (SmartRenameWindowController): Rename
    // hands the results to the sheet, which applies them and ends; Cancel ends the sheet.
    static void installAsSheetContent();

    std::function<void()> onCancel;

    SmartRenameRules rules() const;
    // Shows the rules in the controls (the preview follows at once).
    void setRules(const SmartRenameRules &rules);

    // Every item's record under the current rules.
    SmartRenamePreviewResults results() const;
    bool canExecute() const;
    bool hasApplied() const { return m_applied; }

    // Rename (when possible) and Cancel, as the buttons do.
    void execute();
    void cancel();

    SmartRenamePreviewModel *previewModel() const { return m_model; }
    QTreeView *previewView() const { return m_previewView; }
    QPushButton *executeButton() const { return m_executeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *summaryLabel() const { return m_summaryLabel; }
    QLineEdit *findField() const { return m_findField; }
    SmartRenameFolderListing *folderListing() const { return m_listing; }

signals:
    // The preview was computed again.
    void resultsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildRules();
    void connectEdits();
    void recompute();
    void updateSummary();

    const std::shared_ptr<const SmartRenamePreview> m_preview;
    ApplyHandler m_onApply;
    bool m_applied = false;
    bool m_settingRules = false;
    SmartRenameFolderListing *m_listing = nullptr;
    SmartRenamePreviewModel *m_model = nullptr;

    QCheckBox *m_replaceCheck = nullptr;
    QLineEdit *m_findField = nullptr;
    QLineEdit *m_replacementField = nullptr;
    QCheckBox *m_matchCaseCheck = nullptr;
    QCheckBox *m_addTextCheck = nullptr;
    QLineEdit *m_addTextField = nullptr;
    QComboBox *m_addTextPosition = nullptr;
    QCheckBox *m_numberCheck = nullptr;
    QSpinBox *m_numberStart = nullptr;
    QSpinBox *m_numberDigits = nullptr;
    QComboBox *m_numberPosition = nullptr;
    QTreeView *m_previewView = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_executeButton = nullptr;
};
