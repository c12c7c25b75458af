#include "tags/ui/TagEditorTokenInputView.h"

#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "tags/TagChipColors.h"
#include "tags/TagNames.h"
#include "tags/TagTokenLayout.h"
#include "tags/TagTokenText.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagPillChipView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

QFont fieldFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

QFont pillFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

} // namespace

TagEditorTokenInputView::TagEditorTokenInputView(QWidget *parent) : TagEditorTokenInputView(Clock::system(), parent)
{
}

TagEditorTokenInputView::TagEditorTokenInputView(const Clock &clock, QWidget *parent)
    : QWidget(parent), m_clock(clock), m_field(new TagEditorTokenInputTextField(this)), m_suppression(clock)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_field->setFrame(false);
    m_field->setFont(fieldFont());
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);

    QPointer<TagEditorTokenInputView> self(this);
    m_field->onSubmit = [self] {
        if (self && self->onSubmit)
            self->onSubmit();
    };
    m_field->onTokenizeRequest = [self] {
        if (self)
            self->commitPendingInput();
    };
    m_field->onBackspaceAtEmpty = [self] {
        if (self)
            self->deleteTokenBeforeInsertionPoint();
    };
    m_field->onLiveTextChanged = [self] {
        if (!self)
            return;
        self->updatePlaceholder();
        self->relayout();
    };
    m_field->commandHandler = [this](TagEditorTokenInputTextField::Command command) {
        return handleCommand(int(command));
    };
    m_field->onTextDidChange = [this](bool composition) { handleTextDidChange(composition); };
    m_field->onFocusOut = [this](Qt::FocusReason reason) { handleFocusOut(reason); };
    updatePlaceholder();
    relayout();
}

void TagEditorTokenInputView::setBasePlaceholderString(const std::optional<QString> &placeholder)
{
    m_basePlaceholder = placeholder;
    updatePlaceholder();
}

void TagEditorTokenInputView::updatePlaceholder()
{
    const bool show = m_basePlaceholder && m_storedNames.isEmpty() && currentInputText().isEmpty();
    m_field->setPlaceholderText(show ? *m_basePlaceholder : QString());
}

void TagEditorTokenInputView::setTokenNames(const QStringList &names)
{
    const QStringList normalized = normalizeTagNames(names);
    if (normalized == m_storedNames)
        return;
    // An insertion point after the last pill stays after the last pill: an editor opened on
    // existing names types after them, and a name appended keeps the caret behind it.
    const bool atEnd = m_insertionIndex >= m_storedNames.size();
    m_storedNames = normalized;
    m_insertionIndex = atEnd ? m_storedNames.size() : std::clamp(m_insertionIndex, qsizetype(0), m_storedNames.size());
    rebuildTokenChipViews();
    updatePlaceholder();
    if (onTokenNamesChanged)
        onTokenNamesChanged(m_storedNames);
}

void TagEditorTokenInputView::rebuildTokenChipViews()
{
    // A pill may be rebuilt away from inside its own click; it goes once that click is done.
    for (TagPillChipView *chip : std::as_const(m_chips)) {
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    for (qsizetype i = 0; i < m_storedNames.size(); ++i) {
        const TagChipColors colors = TagChipColors::forName(m_storedNames[i]);
        auto *chip = new TagPillChipView(m_storedNames[i], colors.background, colors.text, pillFont(), this);
        chip->onMouseDown = [view = QPointer<TagEditorTokenInputView>(this), pill = QPointer<TagPillChipView>(chip),
                             i](QMouseEvent *event) {
            if (!view || !pill)
                return;
            const qsizetype index = event->position().x() > pill->width() / 2.0 ? i + 1 : i;
            view->m_suppression.registerInternalInterruption();
            view->setInsertionIndex(index, true);
        };
        chip->show();
        m_chips.append(chip);
    }
    relayout();
}

void TagEditorTokenInputView::setInsertionIndex(qsizetype index, bool focusInput)
{
    m_insertionIndex = std::clamp(index, qsizetype(0), m_storedNames.size());
    relayout();
    if (focusInput) {
        m_field->setFocus(Qt::OtherFocusReason);
        focusInputLater();
    }
}

void TagEditorTokenInputView::focusInputLater()
{
    MainQueue::async(m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

QString TagEditorTokenInputView::currentInputText() const
{
    const QString text = m_field->text();
    if (!m_field->hasMarkedText())
        return text;
    const qsizetype cursor = std::clamp(qsizetype(m_field->cursorPosition()), qsizetype(0), text.size());
    return text.left(cursor) + m_field->preeditText() + text.mid(cursor);
}

bool TagEditorTokenInputView::inputHasMarkedText() const
{
    return m_field->hasFocus() && m_field->hasMarkedText();
}

bool TagEditorTokenInputView::isInputFieldFocused() const
{
    return m_field->hasFocus();
}

void TagEditorTokenInputView::commitPendingInput()
{
    const TagTokenText::Insertion insertion =
        TagTokenText::insertTyped(m_storedNames, m_insertionIndex, currentInputText());
    m_field->discardComposition();
    m_field->clear();
    if (insertion.typedAny) {
        setTokenNames(insertion.names);
        m_insertionIndex = std::clamp(insertion.index, qsizetype(0), m_storedNames.size());
    }
    updatePlaceholder();
    relayout();
}

QStringList TagEditorTokenInputView::tokenNamesIncludingPendingInput() const
{
    return normalizeTagNames(TagTokenText::insertTyped(m_storedNames, m_insertionIndex, currentInputText()).names);
}

bool TagEditorTokenInputView::deleteTokenBeforeInsertionPoint()
{
    const qsizetype position = m_insertionIndex - 1;
    if (!m_field->text().isEmpty() || position < 0 || position >= m_storedNames.size())
        return false;
    QStringList names = m_storedNames;
    names.removeAt(position);
    setTokenNames(names);
    m_insertionIndex = std::clamp(position, qsizetype(0), m_storedNames.size());
    relayout();
    return true;
}

bool TagEditorTokenInputView::handleCommand(int commandValue)
{
    using Command = TagEditorTokenInputTextField::Command;
    const auto command = Command(commandValue);
    if (inputHasMarkedText())
        return false;
    const QString text = currentInputText();
    switch (command) {
    case Command::insertNewline:
        if (m_suppression.isConfirmingComposition()) {
            // This Return confirmed a conversion; it neither commits nor submits.
            m_suppression.registerInternalInterruption();
            focusInputLater();
            return true;
        }
        if (text.trimmed().isEmpty()) {
            if (onSubmit)
                onSubmit();
            return true;
        }
        m_suppression.registerInternalInterruption();
        MainQueue::async(this, [this] {
            if (m_field->hasMarkedText())
                return;
            commitPendingInput();
            m_field->setFocus(Qt::OtherFocusReason);
        });
        return true;
    case Command::deleteBackward:
    case Command::deleteForward:
        if (!text.isEmpty())
            return false;
        m_suppression.registerInternalInterruption();
        return deleteTokenBeforeInsertionPoint();
    case Command::moveLeft:
        if (!text.isEmpty() || m_insertionIndex < 1)
            return false;
        setInsertionIndex(m_insertionIndex - 1, false);
        return true;
    case Command::moveRight:
        if (!text.isEmpty() || m_insertionIndex >= m_storedNames.size())
            return false;
        setInsertionIndex(m_insertionIndex + 1, false);
        return true;
    }
    return false;
}

void TagEditorTokenInputView::handleTextDidChange(bool composition)
{
    updatePlaceholder();
    if (composition)
        m_suppression.noteCompositionChange();
    if (m_field->hasMarkedText()) {
        // Text under composition is never split.
        relayout();
        return;
    }
    if (TagTokenText::containsCommitSeparator(currentInputText()))
        commitPendingInput();
    else
        relayout();
}

void TagEditorTokenInputView::handleFocusOut(Qt::FocusReason reason)
{
    // A candidate window or a menu over the field: the user is still editing.
    if (reason == Qt::PopupFocusReason)
        return;
    // The view and its pills take no focus, so a press that moves the focus lies outside.
    if (reason == Qt::MouseFocusReason) {
        const QWidget *focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus)) {
            m_suppression.registerInternalInterruption();
            focusInputLater();
            return;
        }
        queueDeferredEditingDidEnd(true);
        return;
    }
    if (m_suppression.isEditingEndSuppressed()) {
        focusInputLater();
        return;
    }
    queueDeferredEditingDidEnd(false);
}

void TagEditorTokenInputView::queueDeferredEditingDidEnd(bool forced)
{
    if (m_pendingDeferredEditingDidEnd)
        return;
    m_pendingDeferredEditingDidEnd = true;
    MainQueue::async(this, [this, forced] { finishDeferredEditingDidEnd(forced); });
}

void TagEditorTokenInputView::finishDeferredEditingDidEnd(bool forced)
{
    m_pendingDeferredEditingDidEnd = false;
    if (isInputFieldFocused())
        return;
    if (!forced && m_suppression.isEditingEndSuppressed())
        return;
    commitPendingInput();
    if (onEditingDidEnd)
        onEditingDidEnd(normalizeTagNames(tokenNamesIncludingPendingInput()));
}

qreal TagEditorTokenInputView::fieldWantedWidth(qreal available) const
{
    const QFontMetricsF metrics(m_field->font());
    const QString text = currentInputText();
    const std::optional<qreal> typed = text.isEmpty() ? std::nullopt : std::optional(metrics.horizontalAdvance(text));
    const std::optional<qreal> placeholder = m_basePlaceholder && !m_basePlaceholder->isEmpty()
                                                 ? std::optional(metrics.horizontalAdvance(*m_basePlaceholder))
                                                 : std::nullopt;
    return TagTokenLayout::inputFieldWidth(available, typed, TagTokenLayout::placeholderWidth(placeholder),
                                           !m_chips.isEmpty());
}

namespace {

TagTokenLayout::Input layoutInput(qreal width, const TagEditorTokenInputTextField *field,
                                  const QList<TagPillChipView *> &chips, qsizetype slot, qreal fieldWidth)
{
    TagTokenLayout::Input input;
    input.boundsWidth = width;
    input.fieldHeight = field->sizeHint().height();
    for (const TagPillChipView *chip : chips)
        input.labelSizes.append(chip->labelSize());
    input.fieldSlot = slot;
    input.fieldWantedWidth = fieldWidth;
    return input;
}

} // namespace

qreal TagEditorTokenInputView::layoutHeight(qreal width) const
{
    const qreal wanted = fieldWantedWidth(TagTokenLayout::contentWidth(width));
    return TagTokenLayout::layout(layoutInput(width, m_field, m_chips, m_insertionIndex, wanted)).height;
}

void TagEditorTokenInputView::relayout()
{
    const qreal w = width();
    const qreal wanted = fieldWantedWidth(TagTokenLayout::contentWidth(w));
    const auto result = TagTokenLayout::layout(layoutInput(w, m_field, m_chips, m_insertionIndex, wanted));
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setGeometry(result.pillFrames[i].toRect());
    m_field->setGeometry(result.fieldFrame.toRect());
    if (std::abs(result.height - m_cachedHeight) > 0.5) {
        m_cachedHeight = result.height;
        updateGeometry();
    }
}

qsizetype TagEditorTokenInputView::insertionIndexAt(const QPointF &point) const
{
    QList<QRectF> frames;
    for (const TagPillChipView *chip : m_chips)
        frames.append(QRectF(chip->geometry()));
    return TagTokenLayout::insertionIndexAt(point, frames);
}

QSize TagEditorTokenInputView::sizeHint() const
{
    return QSize(int(std::ceil(TagTokenLayout::emptyPlaceholderMinWidth + 2 * TagTokenLayout::horizontalInset)),
                 int(std::ceil(std::max(m_cachedHeight, TagTokenLayout::minimumHeight))));
}

QSize TagEditorTokenInputView::minimumSizeHint() const
{
    return QSize(0, int(TagTokenLayout::minimumHeight));
}

int TagEditorTokenInputView::heightForWidth(int width) const
{
    return int(std::ceil(std::max(layoutHeight(width), TagTokenLayout::minimumHeight)));
}

void TagEditorTokenInputView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, palette().color(QPalette::Base));
    // The separator colour: the text colour, faint, so it reads in light and dark palettes.
    QColor separator = palette().color(QPalette::Text);
    separator.setAlphaF(0.2f);
    painter.strokePath(shape, QPen(separator, 1));
}

void TagEditorTokenInputView::resizeEvent(QResizeEvent *)
{
    relayout();
}

void TagEditorTokenInputView::mousePressEvent(QMouseEvent *event)
{
    if (!m_inputEnabled) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_suppression.registerInternalInterruption();
    const QPointF point = event->position();
    if (QRectF(m_field->geometry()).contains(point)) {
        QWidget::mousePressEvent(event);
        focusInputLater();
        return;
    }
    event->accept();
    setInsertionIndex(insertionIndexAt(point), true);
}
