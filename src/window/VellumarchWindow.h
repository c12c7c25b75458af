#pragma once

#include <QMainWindow>
#include <QPointer>

#include "window/MainWindowController.h"


// The main window itself. It hands its moves, resizes, activation and close requests to its
// controller, which decides what they mean.
class VellumarchWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit VellumarchWindow(MainWindowController *controller);

    MainWindowController *controller() const { return m_controller; }
    // Closes without asking the close rule (the window's will-close handling still runs).
    void closeWithoutCheck();

    // The context menu of the toolbar area: the path menu of the window's folder.
    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<MainWindowController> m_controller;
    bool m_closingWithoutCheck = false;
};
