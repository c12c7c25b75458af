#pragma once

#include <QIcon>
#include <QWidget>

class QButtonGroup;
class QToolButton;

// A row of joined segments: tool buttons in one button group. In momentary tracking a click
// only reports its segment; in select-one tracking the clicked segment also stays selected.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    enum class Tracking { selectOne, momentary };

    SegmentedControl(int segmentCount, Tracking tracking, int segmentWidth, QWidget *parent = nullptr);

    int segmentCount() const;
    void setSegmentIcon(int segment, const QIcon &icon, const QString &accessibleName);
    void setSegmentToolTip(int segment, const QString &toolTip);
    QToolButton *segmentButton(int segment) const;

    // -1 when no segment is selected (always so in momentary tracking).
    int selectedSegment() const;
    // Selects without reporting a click; an index outside the segments selects none.
    void setSelectedSegment(int segment);

signals:
    // The user clicked a segment.
    void segmentClicked(int segment);

private:
    QButtonGroup *m_group;
    QList<QToolButton *> m_buttons;
};
