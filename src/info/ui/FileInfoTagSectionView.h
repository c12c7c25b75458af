#pragma once

#include "tags/TagColor.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class FileInfoPanelViewModel;
class QLabel;
class QScrollArea;
class QPushButton;
class TagColorBallButton;
class TagEditorTokenInputView;
class TagPillWrapView;

// The tags of an info window's items: seven colour balls and Remove All, then the named tags
// every item carries as pills, which Edit turns into the token editor. Return with an empty field
// or leaving the editor applies the edit to every item; Escape leaves it unchanged. A failed edit
// keeps the editor open. Follows the model; the model outlives the view.
class FileInfoTagSectionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pillsPreferredWidth = 280;
    // Taller than this, the tag pills scroll.
    static constexpr int pillsMaximumHeight = 160;

    explicit FileInfoTagSectionView(FileInfoPanelViewModel *model, QWidget *parent = nullptr);

    const QList<TagColorBallButton *> &colorBalls() const { return m_balls; }
    QPushButton *removeAllButton() const { return m_removeAllButton; }
    QPushButton *editButton() const { return m_editButton; }
    TagPillWrapView *pillsView() const { return m_pillsView; }
    QLabel *noTagsLabel() const { return m_noTagsLabel; }
    QScrollArea *pillsScroller() const { return m_pillsScroller; }
    TagEditorTokenInputView *tokenInputView() const { return m_tokenInputView; }
    bool isEditing() const { return m_editing; }
    bool isApplying() const { return m_applying; }

    void beginEditing();
    // Applies what the editor holds (when it differs from the names shown) and leaves editing.
    void finishEditing();
    void cancelEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showEditor(bool editing);
    void setApplying(bool applying);

    QPointer<FileInfoPanelViewModel> m_model;
    QList<TagColorBallButton *> m_balls;
    QPushButton *m_removeAllButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QScrollArea *m_pillsScroller = nullptr;
    TagPillWrapView *m_pillsView = nullptr;
    QLabel *m_noTagsLabel = nullptr;
    TagEditorTokenInputView *m_tokenInputView = nullptr;
    bool m_editing = false;
    bool m_applying = false;
};
