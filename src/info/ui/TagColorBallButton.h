#pragma once

#include "tags/TagColor.h"

#include <QAbstractButton>

// One colour ball of the info window's tag section: a filled circle in the tag colour, with a
// check mark when every item carries the colour and a dash when only some do. A click reports
// through clicked(); the owner decides what it does.
class TagColorBallButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Mark { none, some, all };

    static constexpr int diameter = 18;

    explicit TagColorBallButton(TagColor color, QWidget *parent = nullptr);

    TagColor color() const { return m_color; }
    Mark mark() const { return m_mark; }
    void setMark(Mark mark);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const TagColor m_color;
    Mark m_mark = Mark::none;
    bool m_hovered = false;
};
