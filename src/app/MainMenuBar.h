#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

// Shows the one main menu in the menu bar of every window. The main menu is a menu whose items
// are the top-level menus; each window's bar holds those same items (the same QActions), and
// an item added to or removed from the main menu later appears in or leaves every bar at once.
class MainMenuBar : public QObject
{
    Q_OBJECT
public:
    // mainMenu is not owned.
    explicit MainMenuBar(QMenu *mainMenu, QObject *parent = nullptr);

    // A new bar for window (owned by the window) showing the main menu.
    QMenuBar *makeBar(QWidget *window);
    QList<QMenuBar *> bars() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bar
    {
        QPointer<QMenuBar> bar;
        // Where the keyboard was before the bar took it.
        QPointer<QWidget> focusBefore;
        // A menu of the bar was opened while another window was active (Quick Look in front).
        bool openedFromOtherWindow = false;
    };

    // A menu opened by a click and closed by Escape leaves its bar holding the keyboard; the
    // keys go back to the window instead.
    void releaseKeyboardAfterMouseMenu(QMenuBar *bar);
    void noteFocusBefore(QWidget *old, QWidget *now);
    // Once the keys have let the bar go (no menu open or highlighted) and it still holds the
    // keyboard, gives it back to where it was before.
    void returnKeyboardWhenLeft(QMenuBar *bar);
    // Ends the bar's keyboard mode now and gives the keys back to where they were before.
    void leaveKeyboardMode(QMenuBar *bar);
    // A menu opened on the bar of a window that is not the active one (from Quick Look in front
    // of it) keeps that window's focus where it was; the keys stay with the active window.
    void noteFocusOfInactiveWindow(const QObject *menu);
    void keepFocusOfInactiveWindow();
    QPointer<QWidget> focusBefore(const QMenuBar *bar) const;

    QPointer<QMenu> m_mainMenu;
    const QObject *m_watchedMenu;
    QList<Bar> m_bars;
};
