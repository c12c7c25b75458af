#pragma once

#include <QRect>
#include <QStyledItemDelegate>
#include <QUuid>
#include <functional>

class Clock;
struct OperationRowText;
class ProgressPopoverModel;
struct FailedFileInfo;
struct FileOperationInfo;
struct FileOperationResult;

// Paints the three kinds of rows of the progress popover (a running operation with its bar,
// detail line and cancel button; a finished result; a failed item with retry and dismiss
// buttons) and turns clicks on the painted buttons into signals.
class ProgressRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int operationRowHeight = 64;
    static constexpr int otherRowHeight = 48;

    // fraction: the tracker's fraction done of a running operation.
    ProgressRowDelegate(const ProgressPopoverModel &model, std::function<double(const QUuid &)> fraction,
                        Clock &clock, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // Painted buttons name themselves in their tool tips.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // What the painted button at point within a row is called; empty off the buttons.
    QString buttonDescription(const QPoint &point, const QRect &row, int modelRow) const;

    // What a row shows as text, as a screen reader reads it: a running operation's description
    // and detail line (never its bare type), else the model's text of the row.
    QString shownText(const QModelIndex &index) const;

    // The painted buttons a row shows now, in their order from the left: name and place.
    QList<std::pair<QString, QRect>> buttons(const QRect &row, int modelRow) const;
    // Does what a click on the painted button at point does (screen readers press it so).
    void pressButton(const QPoint &point, const QRect &row, const QModelIndex &index);

    // Button places within a row's rectangle.
    static QRect cancelButtonRect(const QRect &row);
    static QRect dismissButtonRect(const QRect &row);
    static QRect retryButtonRect(const QRect &row);

signals:
    void cancelClicked(const QUuid &operationID);
    void retryClicked(const QUuid &failureID);
    void dismissClicked(const QUuid &failureID);

private:
    enum class Button { none, cancel, retry, dismiss };

    OperationRowText operationText(const FileOperationInfo &info) const;
    void paintOperation(QPainter *painter, const QStyleOptionViewItem &option, const FileOperationInfo &info) const;
    void paintResult(QPainter *painter, const QStyleOptionViewItem &option, const FileOperationResult &result) const;
    void paintFailure(QPainter *painter, const QStyleOptionViewItem &option, const FailedFileInfo &failure,
                      int row) const;
    Button buttonAt(const QPoint &point, const QRect &row, int modelRow) const;
    void emitClicked(Button button, const QModelIndex &index);

    const ProgressPopoverModel &m_model;
    std::function<double(const QUuid &)> m_fraction;
    Clock &m_clock;
    QPersistentModelIndex m_pressedIndex;
    Button m_pressedButton = Button::none;
};
