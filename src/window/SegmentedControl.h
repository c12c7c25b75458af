#pragma once

#include <QIcon>
#include <QWidget>

class QButtonGroup;
class QToolButton;

// A row of joined segments: tool buttons in one button group. In momentary tracking a click
// only reports its segment; in select-one tracking the clicked segment also stays selected.
// For the keyboard the control is one Tab stop (the selected segment, else the one the keys
// were last on): Left and Right move between the segments without acting, Space or Return acts.
// A click never takes the keys from where they are.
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

    // Whether Tab can stop here: a segment is enabled.
    bool acceptsKeys() const;
    // Gives the keys to the control's Tab stop, or to its first enabled segment when that one
    // is disabled (Back, with no folder to go back to).
    void takeKeys();

signals:
    // The user clicked a segment.
    void segmentClicked(int segment);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes segment the control's one Tab stop.
    void setTabStop(int segment);
    bool hasKeys() const;

    QButtonGroup *m_group;
    QList<QToolButton *> m_buttons;
};
