#include "window/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

SegmentedControl::SegmentedControl(int segmentCount, Tracking tracking, int segmentWidth, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_group->setExclusive(tracking == Tracking::selectOne);
    for (int segment = 0; segment < segmentCount; ++segment) {
        auto *button = new QToolButton(this);
        button->setCheckable(tracking == Tracking::selectOne);
        button->setAutoRaise(true);
        button->setFixedSize(segmentWidth, 24);
        button->setIconSize(QSize(16, 16));
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        m_group->addButton(button, segment);
        m_buttons.append(button);
        layout->addWidget(button);
    }
    setTabStop(0);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentClicked);
}

int SegmentedControl::segmentCount() const
{
    return int(m_buttons.size());
}

void SegmentedControl::setSegmentIcon(int segment, const QIcon &icon, const QString &accessibleName)
{
    if (QToolButton *button = segmentButton(segment)) {
        button->setIcon(icon);
        button->setAccessibleName(accessibleName);
    }
}

void SegmentedControl::setSegmentToolTip(int segment, const QString &toolTip)
{
    if (QToolButton *button = segmentButton(segment))
        button->setToolTip(toolTip);
}

QToolButton *SegmentedControl::segmentButton(int segment) const
{
    return segment >= 0 && segment < m_buttons.size() ? m_buttons[segment] : nullptr;
}

int SegmentedControl::selectedSegment() const
{
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    if (QToolButton *button = segmentButton(segment)) {
        if (button->isCheckable())
            button->setChecked(true);
        // Tab comes back to the selected segment, unless the keys are on the control now.
        if (button->isCheckable() && !hasKeys())
            setTabStop(segment);
        return;
    }
    // No segment: an exclusive group keeps its checked button unless exclusivity is lifted.
    const bool exclusive = m_group->exclusive();
    m_group->setExclusive(false);
    for (QToolButton *button : std::as_const(m_buttons))
        button->setChecked(false);
    m_group->setExclusive(exclusive);
}

bool SegmentedControl::acceptsKeys() const
{
    return std::any_of(m_buttons.cbegin(), m_buttons.cend(), [](const QToolButton *button) { return button->isEnabled(); });
}

void SegmentedControl::takeKeys()
{
    const auto stop = std::find_if(m_buttons.cbegin(), m_buttons.cend(),
                                   [](const QToolButton *button) { return button->focusPolicy() == Qt::TabFocus; });
    if (stop != m_buttons.cend() && (*stop)->isEnabled()) {
        (*stop)->setFocus(Qt::TabFocusReason);
        return;
    }
    const auto enabled = std::find_if(m_buttons.cbegin(), m_buttons.cend(),
                                      [](const QToolButton *button) { return button->isEnabled(); });
    if (enabled == m_buttons.cend())
        return;
    setTabStop(int(enabled - m_buttons.cbegin()));
    (*enabled)->setFocus(Qt::TabFocusReason);
}

void SegmentedControl::setTabStop(int segment)
{
    // Tab only, never a click: a click on the toolbar leaves the keys in the view.
    for (int each = 0; each < m_buttons.size(); ++each)
        m_buttons[each]->setFocusPolicy(each == segment ? Qt::TabFocus : Qt::NoFocus);
}

bool SegmentedControl::hasKeys() const
{
    return std::any_of(m_buttons.cbegin(), m_buttons.cend(), [](const QToolButton *button) { return button->hasFocus(); });
}

bool SegmentedControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int segment = int(m_buttons.indexOf(static_cast<QToolButton *>(watched)));
    const auto *key = static_cast<QKeyEvent *>(event);
    if (segment < 0 || key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Only the keys move; the button group's own arrows would also click the next segment.
        const int step = key->key() == Qt::Key_Right ? 1 : -1;
        int next = segment + step;
        while (next >= 0 && next < m_buttons.size() && !m_buttons[next]->isEnabled())
            next += step;
        if (next >= 0 && next < m_buttons.size()) {
            setTabStop(next);
            m_buttons[next]->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_buttons[segment]->animateClick();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}