#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class HeldKeys;
class QKeyEvent;
class QWidget;
class Scheduler;

// The keys of a list or icon view while it still shows the rows of a folder its pane has just
// left, the folder entered being read: they would act on rows that are about to go (End would
// select the old folder's last row, and the new rows would come with nothing selected). They
// wait, in order, until the view shows the folder entered, and act there then; they are given up
// as HeldKeys says (a short wait, a click, a popup), and keys after that act at once.
// Main thread only.
class EnteredFolderKeys : public QObject
{
public:
    // awaitedFolder: the folder the pane entered whose rows the view does not show yet; none when
    // the view shows the pane's folder.
    EnteredFolderKeys(Scheduler &scheduler, QWidget *view,
                      std::function<std::optional<QUrl>()> awaitedFolder,
                      QObject *parent = nullptr);

    // Asked first for every key the view receives: true when the key waits.
    bool holds(const QKeyEvent &event);
    // The view has shown new rows: the keys waiting act on the next turn, once it shows the
    // pane's folder.
    void rowsShown();
    qsizetype heldKeyCount() const;

private:
    void deliver();

    QPointer<QWidget> m_view;
    std::function<std::optional<QUrl>()> m_awaitedFolder;
    HeldKeys *m_keys = nullptr;
    // The folder whose wait was given up: keys no longer wait for it.
    std::optional<QUrl> m_givenUpFolder;
    bool m_isDelivering = false;
    bool m_deliveryQueued = false;
};
