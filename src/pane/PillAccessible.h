#pragma once

#include <QAccessibleWidget>
#include <functional>

// A tab pill (a pane tab or a workspace tab) as screen readers see it: a page tab named by its
// title and selected while its tab is. The pills paint their titles, so without this they would
// be nameless panels. The callbacks read the pill, which outlives this interface.
class PillAccessible : public QAccessibleWidget
{
public:
    PillAccessible(QWidget *pill, std::function<QString()> title, std::function<bool()> isSelected);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

private:
    std::function<QString()> m_title;
    std::function<bool()> m_isSelected;
};
