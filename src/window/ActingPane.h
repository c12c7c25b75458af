#pragma once

#include <QObject>
#include <QString>

class MainSplitViewController;
class WindowPane;
class QWidget;

// Keeps one fact of a window true: the active pane, the pane the menus act on, the pane drawn with
// the keys and the pane whose view holds the keyboard focus are one and the same pane whenever the
// focus is in a pane's view. The person moves it (a primary click, Tab, a command naming a pane),
// and where the window activates a pane the keys move along; the program's own focus moves, and a
// secondary click, never take the keys into another pane.
class ActingPane : public QObject
{
    Q_OBJECT
public:
    explicit ActingPane(MainSplitViewController &split);

    // Called once pane became the active pane: when the keys are in another pane's view of the
    // window, they move to this pane's view.
    void keysFollow(WindowPane *pane);

    // What breaks the fact in split now, in words; empty while it holds.
    static QString mismatch(const MainSplitViewController &split);

private:
    void focusChanged(QWidget *old, QWidget *now);
    // The pane of the visible workspace tab whose file view holds the keyboard focus, if any.
    WindowPane *paneHoldingKeys() const;

    MainSplitViewController &m_split;
};
