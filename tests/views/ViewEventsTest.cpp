// The widget-test helpers deliver what a person's input would: drags carry real mime data,
// actions and modifiers, and the target's answer comes back.
#include "support/ui/ViewEvents.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DropTarget final : public QWidget
{
public:
    DropTarget() { setAcceptDrops(true); }
    QStringList events;
    QList<QUrl> urls;
    Qt::KeyboardModifiers modifiers;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        events << QStringLiteral("enter");
        modifiers = event->modifiers();
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        events << QStringLiteral("move");
        event->ignore();
    }
    void dragLeaveEvent(QDragLeaveEvent *) override { events << QStringLiteral("leave"); }
    void dropEvent(QDropEvent *event) override
    {
        events << QStringLiteral("drop");
        urls = event->mimeData()->urls();
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
};

TEST(ViewEventsTest, DragsCarryDataActionsAndModifiersAndReturnTheAnswer)
{
    DropTarget target;
    const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))};
    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData(urls));
    Qt::DropAction action = Qt::IgnoreAction;
    EXPECT_TRUE(ViewEvents::dragEnter(target, {5, 5}, *data, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, &action));
    EXPECT_EQ(action, Qt::MoveAction);
    EXPECT_EQ(target.modifiers, Qt::ShiftModifier);
    EXPECT_FALSE(ViewEvents::dragMove(target, {6, 6}, *data, Qt::CopyAction));
    ViewEvents::dragLeave(target);
    // A drop follows an enter, as in a real drag.
    ViewEvents::dragEnter(target, {5, 5}, *data, Qt::CopyAction | Qt::MoveAction);
    EXPECT_TRUE(ViewEvents::drop(target, {6, 6}, *data, Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier, &action));
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_EQ(target.urls, urls);
    EXPECT_EQ(target.events, (QStringList{QStringLiteral("enter"), QStringLiteral("move"), QStringLiteral("leave"),
                                          QStringLiteral("enter"), QStringLiteral("drop")}));
}

} // namespace
