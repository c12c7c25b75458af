#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Draws one row of the orphan warning, 44 px high: the item's name (12 px, medium, cut in the
// middle), below it the folder it came from struck through (10 px, faint, cut at the head), and
// at the right a "Re-specify…" button, drawn here and hit-tested here. A press and release on
// the button reports the row; the rest of the row does nothing.
class OrphanRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit OrphanRowDelegate(QObject *parent = nullptr);

    // Where the button of a row lies, for the row's rectangle.
    QRect buttonRect(const QRect &rowRect) const;
    QString buttonTitle() const { return m_buttonTitle; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void respecifyClicked(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    static QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal);

    QString m_buttonTitle;
    QPersistentModelIndex m_pressed;
};
