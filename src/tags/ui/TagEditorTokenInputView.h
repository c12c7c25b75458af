#pragma once

#include "tags/TagEditingEndSuppression.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class Clock;
class TagEditorTokenInputTextField;
class TagPillChipView;

// The editor of a list of tag names: committed names show as pills that wrap over lines, with
// one text field standing among them at the insertion point. A comma or an ideographic comma
// turns the typed text into pills at once; Return turns it into pills on the next turn, or
// submits when the field is empty; Backspace and Delete on an empty field remove the pill before
// the insertion point; Left and Right on an empty field move the insertion point between pills;
// clicks place it. Input-method composition is never split or submitted: no command is taken
// while text is being composed, and a Return within 0.3 s of a composition change only confirms.
//
// The end of editing is reported once (onEditingDidEnd) when the user leaves the editor: a click
// elsewhere always reports; a pop-up (candidate window, menu) never does; any other loss of focus
// (Tab, another window) reports unless it follows the editor's own interruptions closely.
//
// The pills and the view take no focus: only the field does. The view owns the field and pills.
class TagEditorTokenInputView : public QWidget
{
    Q_OBJECT
public:
    // clock drives the composition and interruption timings; it must outlive the view.
    explicit TagEditorTokenInputView(const Clock &clock, QWidget *parent = nullptr);
    explicit TagEditorTokenInputView(QWidget *parent = nullptr);

    std::function<void()> onSubmit;
    std::function<void(const QStringList &names)> onTokenNamesChanged;
    std::function<void(const QStringList &names)> onEditingDidEnd;

    TagEditorTokenInputTextField *inputField() const { return m_field; }

    // While false, clicks on the background are not taken (owners disable the field themselves).
    bool isInputEnabled() const { return m_inputEnabled; }
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }

    std::optional<QString> basePlaceholderString() const { return m_basePlaceholder; }
    void setBasePlaceholderString(const std::optional<QString> &placeholder);
    void updatePlaceholder();

    // The committed names, always cleaned with normalizeTagNames.
    QStringList storedTokenNames() const { return m_storedNames; }
    // Stores the cleaned names; when they differ from the stored ones (exactly, letter case
    // included), rebuilds the pills and reports onTokenNamesChanged.
    void setTokenNames(const QStringList &names);
    const QList<TagPillChipView *> &tokenChipViews() const { return m_chips; }

    qsizetype insertionIndex() const { return m_insertionIndex; }
    void setInsertionIndex(qsizetype index, bool focusInput);

    // The text being typed, including what the input method is composing.
    QString currentInputText() const;
    bool inputHasMarkedText() const;
    bool isInputFieldFocused() const;

    // Turns the typed text into pills at the insertion point and empties the field.
    void commitPendingInput();
    // The names commitPendingInput would leave, changing nothing.
    QStringList tokenNamesIncludingPendingInput() const;
    // Removes the pill before the insertion point when the field is empty.
    bool deleteTokenBeforeInsertionPoint();

    // The slot (0...number of pills) nearest to a point in the view's coordinates.
    qsizetype insertionIndexAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr qreal cornerRadius = 9;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool handleCommand(int command);
    void handleTextDidChange(bool composition);
    void handleFocusOut(Qt::FocusReason reason);
    void queueDeferredEditingDidEnd(bool forced);
    void finishDeferredEditingDidEnd(bool forced);
    void focusInputLater();
    void rebuildTokenChipViews();
    void relayout();
    qreal layoutHeight(qreal width) const;
    qreal fieldWantedWidth(qreal available) const;

    const Clock &m_clock;
    TagEditorTokenInputTextField *m_field;
    TagEditingEndSuppression m_suppression;
    bool m_inputEnabled = true;
    std::optional<QString> m_basePlaceholder;
    QStringList m_storedNames;
    QList<TagPillChipView *> m_chips;
    qsizetype m_insertionIndex = 0;
    bool m_pendingDeferredEditingDidEnd = false;
    qreal m_cachedHeight = 40;
};
