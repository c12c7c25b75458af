#include "views/KeyHandlingOutlineView.h"

#include "support/EventLoop.h"

#include <QAbstractListModel>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace {

// Rows whose text changes all at once, announced as one range.
class RowsChangingTogether : public QAbstractListModel
{
public:
    explicit RowsChangingTogether(int rows) : m_rows(rows) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1, round %2").arg(index.row()).arg(m_round))
                                       : QVariant();
    }
    void changeRows(int first, int last)
    {
        ++m_round;
        emit dataChanged(index(first), index(last));
    }

private:
    int m_rows;
    int m_round = 0;
};

// The region of every paint of a widget since it was made.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// A change of thousands of rows (another program touching a whole folder) is taken for the rows on
// screen: those are drawn anew, wherever the list is scrolled to, and a change of rows off
// screen draws nothing.
TEST(KeyHandlingOutlineViewTest, ALargeChangeRedrawsTheRowsOnScreenOnly)
{
    constexpr int kRows = 5000;
    RowsChangingTogether model(kRows);
    KeyHandlingOutlineView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    const QModelIndex middle = model.index(kRows / 2, 0);
    view.scrollTo(middle, QAbstractItemView::PositionAtCenter);
    drainEvents();
    const QRect middleRow = view.visualRect(middle);
    ASSERT_TRUE(view.viewport()->rect().contains(middleRow));

    struct Case
    {
        const char *what;
        int first, last;
        bool redrawsMiddle;
    };
    const Case cases[] = {
        {"every row", 0, kRows - 1, true},
        {"the rows from the middle on", kRows / 2, kRows - 1, true},
        {"rows far above the screen", 0, kRows / 4, false},
        {"rows far below the screen", kRows * 3 / 4, kRows - 1, false},
        {"a few rows around the middle", kRows / 2 - 2, kRows / 2 + 2, true},
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.what);
        drainEvents();
        PaintedRegion painted(view.viewport());
        model.changeRows(change.first, change.last);
        if (change.redrawsMiddle) {
            EXPECT_TRUE(waitUntil([&] { return painted.region.contains(middleRow); }, 5000));
        } else {
            drainEvents();
            EXPECT_TRUE(painted.region.isEmpty()) << painted.region.boundingRect().y();
        }
    }
}

} // namespace
