#include "info/ui/FileInfoTagSectionView.h"

#include "info/FileInfoPanelViewModel.h"
#include "info/ui/TagColorBallButton.h"
#include "platform/L10n.h"
#include "tags/TagNameChanges.h"
#include "tags/TagNames.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "tags/ui/TagPillWrapView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString text(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

} // namespace

FileInfoTagSectionView::FileInfoTagSectionView(FileInfoPanelViewModel *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *title = new QLabel(text("info.tags"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto *colours = new QHBoxLayout;
    colours->setSpacing(4);
    for (TagColor color : TagColors::all()) {
        if (color == TagColor::None)
            continue;
        auto *ball = new TagColorBallButton(color, this);
        connect(ball, &QAbstractButton::clicked, this, [this, color] {
            if (m_model)
                m_model->toggleColorTag(color);
        });
        colours->addWidget(ball);
        m_balls.append(ball);
    }
    colours->addStretch(1);
    m_removeAllButton = new QPushButton(text("info.tags.removeAll"), this);
    m_removeAllButton->setAutoDefault(false);
    connect(m_removeAllButton, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->removeAllTags();
    });
    colours->addWidget(m_removeAllButton);
    layout->addLayout(colours);

    auto *names = new QHBoxLayout;
    names->setSpacing(8);
    // Thousands of tags would make the window taller than any screen: the pills scroll instead.
    m_pillsScroller = new QScrollArea(this);
    m_pillsScroller->setFrameShape(QFrame::NoFrame);
    m_pillsScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pillsScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pillsScroller->setWidgetResizable(true);
    m_pillsView = new TagPillWrapView;
    m_pillsView->setLineAlignment(TagPillWrapView::LineAlignment::leading);
    m_pillsView->setPreferredMaxLayoutWidth(pillsPreferredWidth);
    m_pillsScroller->setWidget(m_pillsView);
    m_pillsView->setAutoFillBackground(false);
    m_pillsScroller->viewport()->setAutoFillBackground(false);
    names->addWidget(m_pillsScroller, 1);
    m_noTagsLabel = new QLabel(text("info.tags.none"), this);
    m_noTagsLabel->setForegroundRole(QPalette::PlaceholderText);
    names->addWidget(m_noTagsLabel, 1);
    m_tokenInputView = new TagEditorTokenInputView(this);
    m_tokenInputView->setBasePlaceholderString(text("tagEditor.placeholder"));
    m_tokenInputView->updatePlaceholder();
    m_tokenInputView->setMinimumHeight(40);
    m_tokenInputView->onSubmit = [this] { finishEditing(); };
    m_tokenInputView->onEditingDidEnd = [this](const QStringList &) {
        if (m_editing && !m_applying)
            finishEditing();
    };
    m_tokenInputView->inputField()->installEventFilter(this);
    // The field sits inside the token view, below the section's title: a screen reader names it by
    // that title, as the title is what a person sees above it.
    m_tokenInputView->inputField()->setAccessibleName(title->text());
    names->addWidget(m_tokenInputView, 1);
    m_editButton = new QPushButton(text("info.tags.edit"), this);
    m_editButton->setAutoDefault(false);
    connect(m_editButton, &QPushButton::clicked, this, &FileInfoTagSectionView::beginEditing);
    names->addWidget(m_editButton, 0, Qt::AlignTop);
    layout->addLayout(names);

    if (m_model)
        connect(m_model, &FileInfoPanelViewModel::tagStateChanged, this, &FileInfoTagSectionView::refresh);
    showEditor(false);
    refresh();
}

void FileInfoTagSectionView::refresh()
{
    if (!m_model)
        return;
    const FileInfoPanelViewModel::TagState &state = m_model->tagState();
    for (TagColorBallButton *ball : std::as_const(m_balls)) {
        if (state.colorsOnEveryItem.contains(ball->color()))
            ball->setMark(TagColorBallButton::Mark::all);
        else if (state.colorsOnSomeItem.contains(ball->color()))
            ball->setMark(TagColorBallButton::Mark::some);
        else
            ball->setMark(TagColorBallButton::Mark::none);
    }
    m_pillsView->setTagNames(state.tagNames);
    m_pillsScroller->setFixedHeight(std::min(m_pillsView->heightForWidth(pillsPreferredWidth), pillsMaximumHeight));
    m_noTagsLabel->setText(text(state.someItemHasTagNames ? "info.tags.noneInCommon" : "info.tags.none"));
    showEditor(m_editing);
}

void FileInfoTagSectionView::showEditor(bool editing)
{
    m_editing = editing;
    const bool hasNames = m_model && !m_model->tagState().tagNames.isEmpty();
    m_tokenInputView->setVisible(editing);
    m_pillsView->setVisible(!editing && hasNames);
    m_pillsScroller->setVisible(!editing && hasNames);
    m_noTagsLabel->setVisible(!editing && !hasNames);
    m_editButton->setVisible(!editing);
}

void FileInfoTagSectionView::beginEditing()
{
    if (!m_model || m_editing)
        return;
    m_tokenInputView->setTokenNames(m_model->tagState().tagNames);
    showEditor(true);
    m_tokenInputView->setInsertionIndex(m_tokenInputView->storedTokenNames().size(), true);
}

void FileInfoTagSectionView::finishEditing()
{
    if (!m_model || !m_editing || m_applying)
        return;
    m_tokenInputView->commitPendingInput();
    const QStringList edited = m_tokenInputView->storedTokenNames();
    const QStringList shown = m_model->tagState().tagNames;
    // Nothing edited: leave without touching any file.
    if (TagNameChanges::between(deduplicateTagNames(shown), deduplicateTagNames(edited)).isEmpty()) {
        showEditor(false);
        return;
    }
    setApplying(true);
    QPointer<FileInfoTagSectionView> self(this);
    m_model->applyTagNames(edited, [self](bool succeeded) {
        if (!self)
            return;
        self->setApplying(false);
        if (succeeded)
            self->showEditor(false);
    });
}

void FileInfoTagSectionView::cancelEditing()
{
    if (m_editing && !m_applying)
        showEditor(false);
}

void FileInfoTagSectionView::setApplying(bool applying)
{
    m_applying = applying;
    m_tokenInputView->setInputEnabled(!applying);
    m_tokenInputView->inputField()->setEnabled(!applying);
}

bool FileInfoTagSectionView::eventFilter(QObject *watched, QEvent *event)
{
    // Return after a typed name confirms the edit: the name becomes a tag and the list is written,
    // rather than the first Return only making the token and the second one writing.
    if (watched == m_tokenInputView->inputField() && event->type() == QEvent::KeyPress && m_editing && !m_applying) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_tokenInputView->inputHasMarkedText()
            && !m_tokenInputView->currentInputText().trimmed().isEmpty()) {
            finishEditing();
            return true;
        }
    }
    if (watched == m_tokenInputView->inputField() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_editing) {
        cancelEditing();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
