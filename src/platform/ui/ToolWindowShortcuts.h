#pragma once

class QKeyEvent;
class QWidget;

// A tool window (the Quick Look panel) in front of its main window takes the keys the main
// window's menus and window commands are bound to: Copy, Get Info, F10, a menu title's letter
// with Alt. The platform matches a window's shortcuts only while that window is active, and the
// panel is a window of its own, owned by none; here a key the panel's own controls leave runs
// what it would have run in the main window, acting there.
class ToolWindowShortcuts
{
public:
    // Runs what key is bound to in mainWindow: an enabled command gets its shortcut event, as a
    // shortcut matched by the platform does (the application checks the command once more on
    // it), and a menu title's mnemonic opens its menu. False when the key is bound to nothing
    // there.
    static bool run(QWidget *mainWindow, const QKeyEvent &key);
    // Whether run() would act on key in mainWindow, without acting.
    static bool isBound(QWidget *mainWindow, const QKeyEvent &key);
};
