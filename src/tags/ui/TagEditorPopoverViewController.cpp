#include "tags/ui/TagEditorPopoverViewController.h"

#include "platform/L10n.h"
#include "tags/TagManager.h"
#include "tags/TagNameChanges.h"
#include "tags/TagNames.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "tags/ui/TagPillWrapView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int margin = 12;

QLabel *plainLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

void useSecondaryColour(QLabel *label)
{
    label->setForegroundRole(QPalette::PlaceholderText);
}

} // namespace

TagEditorPopoverViewController::TagEditorPopoverViewController(const QList<QUrl> &urls,
                                                               const QStringList &initialCommonTagNames,
                                                               const QStringList &suggestionTagNames, QWidget *parent)
    : QWidget(parent), m_urls(urls), m_initialCommonTagNames(initialCommonTagNames),
      m_suggestionTagNames(suggestionTagNames)
{
    beep = [] { QApplication::beep(); };
    buildContent();
    updatePreferredSize();
}

void TagEditorPopoverViewController::buildContent()
{
    auto *contentStack = new QVBoxLayout(this);
    contentStack->setContentsMargins(margin, margin, margin, margin);
    contentStack->setSpacing(8);

    QLabel *title = plainLabel(L10n::text(QStringLiteral("tagEditor.title")), 13, this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    contentStack->addWidget(title);

    m_subtitleLabel = plainLabel(subtitleText(), 11, this);
    useSecondaryColour(m_subtitleLabel);
    m_subtitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    contentStack->addWidget(m_subtitleLabel);

    m_tokenInputView = new TagEditorTokenInputView(this);
    // Named by the popover's title: the placeholder goes once a tag is typed.
    m_tokenInputView->inputField()->setAccessibleName(title->text());
    m_tokenInputView->setBasePlaceholderString(L10n::text(QStringLiteral("tagEditor.placeholder")));
    m_tokenInputView->updatePlaceholder();
    m_tokenInputView->setTokenNames(m_initialCommonTagNames);
    m_tokenInputView->setMinimumHeight(40);
    QPointer<TagEditorPopoverViewController> self(this);
    m_tokenInputView->onSubmit = [self] {
        if (self)
            self->apply();
    };
    m_tokenInputView->onTokenNamesChanged = [self](const QStringList &) {
        if (self)
            self->handleTokenNamesChanged();
    };
    contentStack->addWidget(m_tokenInputView);

    m_suggestionsContainer = new QWidget(this);
    auto *suggestions = new QVBoxLayout(m_suggestionsContainer);
    suggestions->setContentsMargins(0, 0, 0, 0);
    suggestions->setSpacing(4);
    m_suggestionsTitleLabel = plainLabel(L10n::text(QStringLiteral("tagEditor.suggestionsTitle")), 11,
                                         m_suggestionsContainer);
    useSecondaryColour(m_suggestionsTitleLabel);
    suggestions->addWidget(m_suggestionsTitleLabel);
    m_suggestionsTagsView = new TagPillWrapView(m_suggestionsContainer);
    m_suggestionsTagsView->setLineAlignment(TagPillWrapView::LineAlignment::leading);
    m_suggestionsTagsView->setPreferredMaxLayoutWidth(minimumWidth - 2 * margin);
    m_suggestionsTagsView->onTagClicked = [self](const QString &name) {
        if (self)
            self->addSuggestedTag(name);
    };
    suggestions->addWidget(m_suggestionsTagsView);
    contentStack->addWidget(m_suggestionsContainer);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(L10n::text(QStringLiteral("common.cancel")), this);
    m_applyButton = new QPushButton(L10n::text(QStringLiteral("tagEditor.apply")), this);
    m_cancelButton->setAutoDefault(false);
    m_applyButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &TagEditorPopoverViewController::cancelClicked);
    connect(m_applyButton, &QPushButton::clicked, this, &TagEditorPopoverViewController::applyClicked);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    contentStack->addLayout(buttons);

    refreshSuggestions();
}

QString TagEditorPopoverViewController::subtitleText() const
{
    if (m_urls.size() == 1)
        return L10n::text(QStringLiteral("tagEditor.subtitle.single"));
    return L10n::format(QStringLiteral("tagEditor.subtitle.multipleFormat"), {QString::number(m_urls.size())});
}

void TagEditorPopoverViewController::updatePreferredSize()
{
    QLayout *contentStack = layout();
    contentStack->activate();
    const int width = std::max(contentStack->sizeHint().width(), int(minimumWidth));
    m_maxObservedPreferredWidth = std::max(m_maxObservedPreferredWidth, width);
    const int fittingHeight = contentStack->hasHeightForWidth()
                                  ? contentStack->totalHeightForWidth(m_maxObservedPreferredWidth)
                                  : contentStack->sizeHint().height();
    m_maxObservedPreferredHeight = std::max(m_maxObservedPreferredHeight, std::max(fittingHeight, int(minimumHeight)));
    const QSize size(m_maxObservedPreferredWidth, m_maxObservedPreferredHeight);
    if (size == m_preferredContentSize)
        return;
    m_preferredContentSize = size;
    updateGeometry();
    emit preferredContentSizeChanged(size);
}

void TagEditorPopoverViewController::handleTokenNamesChanged()
{
    refreshSuggestions();
    updatePreferredSize();
}

void TagEditorPopoverViewController::refreshSuggestions()
{
    QSet<QString> tokens;
    for (const QString &name : m_tokenInputView->storedTokenNames())
        tokens.insert(foldTagName(name));
    QStringList shown;
    for (const QString &name : m_suggestionTagNames) {
        if (!tokens.contains(foldTagName(name)))
            shown.append(name);
        if (shown.size() == maximumSuggestions)
            break;
    }
    m_suggestionsTagsView->setTagNames(shown);
    m_suggestionsContainer->setVisible(!shown.isEmpty());
}

void TagEditorPopoverViewController::addSuggestedTag(QString name)
{
    // The name is a copy: committing the typed text rebuilds the suggestion pills, the clicked
    // one among them.
    m_tokenInputView->commitPendingInput();
    const QStringList tokens = m_tokenInputView->storedTokenNames();
    if (std::any_of(tokens.begin(), tokens.end(), [&name](const QString &t) { return tagNamesEqual(t, name); }))
        return;
    m_tokenInputView->setTokenNames(tokens + QStringList{name});
    focusTokenInput();
}

void TagEditorPopoverViewController::focusTokenInput()
{
    if (window()->isVisible())
        m_tokenInputView->inputField()->setFocus(Qt::OtherFocusReason);
}

void TagEditorPopoverViewController::cancelClicked()
{
    if (!m_isApplying && onDidCancel)
        onDidCancel();
}

void TagEditorPopoverViewController::applyClicked()
{
    apply();
}

void TagEditorPopoverViewController::apply()
{
    if (m_isApplying)
        return;
    m_tokenInputView->commitPendingInput();
    const TagNameChanges changes = TagNameChanges::between(
        normalizeTagNames(m_initialCommonTagNames),
        normalizeTagNames(m_tokenInputView->tokenNamesIncludingPendingInput()));
    if (changes.isEmpty()) {
        if (onDidCancel)
            onDidCancel();
        return;
    }
    setApplying(true);
    TagManager::shared().applyTagEdits(changes.added, changes.removed, m_urls,
                                       [self = QPointer<TagEditorPopoverViewController>(this)](bool ok) {
                                           if (self)
                                               self->finishApply(ok);
                                       });
}

void TagEditorPopoverViewController::finishApply(bool succeeded)
{
    if (succeeded) {
        // Stays applying: the popover closes.
        if (onDidApply)
            onDidApply();
        return;
    }
    if (beep)
        beep();
    setApplying(false);
}

void TagEditorPopoverViewController::setApplying(bool applying)
{
    m_isApplying = applying;
    m_tokenInputView->setInputEnabled(!applying);
    m_tokenInputView->inputField()->setReadOnly(applying);
    m_tokenInputView->inputField()->setEnabled(!applying);
    m_tokenInputView->setEnabled(!applying);
    if (applying) {
        auto *fade = new QGraphicsOpacityEffect(m_tokenInputView);
        fade->setOpacity(0.7);
        m_tokenInputView->setGraphicsEffect(fade);
    } else {
        m_tokenInputView->setGraphicsEffect(nullptr);
    }
    m_cancelButton->setEnabled(!applying);
    m_applyButton->setEnabled(!applying);
}

void TagEditorPopoverViewController::keyPressEvent(QKeyEvent *event)
{
    // Return anywhere but in the token input (which takes its own) presses Apply.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_applyButton->isEnabled()) {
        event->accept();
        m_applyButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
