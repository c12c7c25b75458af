#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MainSplitViewController;
class WindowPane;
class QWidget;

// Keeps one fact of a window true: the active pane, the pane the menus act on, the pane drawn with
// the keys and the pane whose view holds the keyboard focus are one and the same pane whenever the
// focus is in a pane's view. The person moves it (a primary click, Tab, a command naming a pane),
// and where the window activates a pane the keys move along; the program's own focus moves, and a
// secondary click, never take the keys into another pane.
//
// The person's primary presses are read here, for every pane's file view alike, so no view can
// forget to report one: whatever a view does with the press (a rubber band, a modifier click, a
// drag), its pane becomes the acting one once the view has handled it and holds the keys.
class ActingPane : public QObject
{
    Q_OBJECT
public:
    // Watches the application's input for split's panes until split goes.
    explicit ActingPane(MainSplitViewController &split);

    // Called once pane became the active pane: when the keys are in another pane's view of the
    // window, they move to this pane's view.
    void keysFollow(WindowPane *pane);

    // What breaks the fact in split now, in words; empty while it holds.
    static QString mismatch(const MainSplitViewController &split);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);
    // A secondary press moved the keys to now: they go back to old where old may hold them, else
    // to the active pane's view.
    void handKeysBack(QWidget *old, QWidget *now);
    bool mayTakeKeysBack(const QWidget *widget) const;
    // Runs once the view has handled a person's primary press in pane.
    void primaryPressHandled(const QPointer<WindowPane> &pane);
    // A press on a pane's chrome (its header, path bar, frame), which takes no keys, ends a name
    // being edited in a view all the same: the keys go from the editor back to its view, which
    // commits the name as leaving the editor does.
    void endEditingInViews();
    // The pane of the visible workspace tab whose file view holds the keyboard focus, if any.
    WindowPane *paneHoldingKeys() const;
    // While a popup holds the keys: the pane of the visible workspace tab whose file view gets
    // them back when it closes, if any.
    WindowPane *paneGettingKeysBack() const;
    // The pane of the visible workspace tab that widget lies in, if any.
    WindowPane *paneContaining(const QWidget *widget) const;

    MainSplitViewController &m_split;
    // Set while the keys are handed back, whose own focus change must not hand them back again.
    bool m_handingKeysBack = false;
};
