#include "window/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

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
        m_group->addButton(button, segment);
        m_buttons.append(button);
        layout->addWidget(button);
    }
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
        return;
    }
    // No segment: an exclusive group keeps its checked button unless exclusivity is lifted.
    const bool exclusive = m_group->exclusive();
    m_group->setExclusive(false);
    for (QToolButton *button : std::as_const(m_buttons))
        button->setChecked(false);
    m_group->setExclusive(exclusive);
}
