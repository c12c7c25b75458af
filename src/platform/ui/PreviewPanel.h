#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>

class PreviewPanelController;
class PreviewView;

// The one preview window of the application: a tool window over a PreviewView that shows the
// items its controller's data source offers. Created on first use; main thread only.
class PreviewPanel : public QWidget
{
    Q_OBJECT
public:
    static PreviewPanel &sharedPreviewPanel();
    static bool sharedPreviewPanelExists();

    explicit PreviewPanel(QWidget *parent = nullptr);
    ~PreviewPanel() override;

    // Shows the panel above the window of responder (a tool window of it) and finds its
    // controller starting at responder.
    void makeKeyAndOrderFront(QWidget *responder);
    void orderOut();
    // Asks the chain from responder for a controller: the first that accepts takes control (the
    // previous one ends its control first). None accepting leaves the panel without a controller.
    void updateController(QWidget *responder);
    PreviewPanelController *currentController() const;

    // Set by the controller while in control; null clears.
    void setDataSource(PreviewPanelController *dataSource);
    void setDelegate(PreviewPanelController *delegate);
    PreviewPanelController *dataSource() const { return m_dataSource; }
    PreviewPanelController *delegate() const { return m_delegate; }

    // Asks the data source again and shows the item at the current index.
    void reloadData();
    // Asks the data source again: another item at the current index is shown; the same one is
    // read again only when it changed since it was read (another program wrote it).
    void refreshShownItem();
    int currentPreviewItemIndex() const { return m_index; }
    const std::optional<QUrl> &shownItem() const { return m_shownItem; }
    PreviewView *previewView() const { return m_previewView; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Closed by any way (its controller, Escape, the window's close button), the panel lets go
    // of its controller, which resumes what it suspended for it.
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Activated (clicked) while a dialog of its main window is open, the panel hands the keys to
    // the dialog, which comes in front of it. Hidden, it is never the active window: an
    // activation that names it then goes back to its main window.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepAbove(QWidget *mainWindow);
    QWidget *mainWindow() const;
    // A primary press on the main window, which the window manager raises above the panel.
    bool raisedByPress(const QObject *watched, const QEvent *event) const;
    // Raises the panel once the main queue's current turn has run (one raise for many asks).
    void raiseAfterThisTurn();
    void placeOver(QWidget *mainWindow);
    bool forwardKey(QKeyEvent *event);
    static bool closesPanel(const QKeyEvent &event);
    void endControl();
    // Hidden, and still the active window for Qt or for the window system.
    bool holdsActivationWhileHidden() const;
    // Activates the main window again, its focus widget (the view that had the keys) with it.
    void handActivationBack();

    PreviewView *m_previewView = nullptr;
    PreviewPanelController *m_controller = nullptr;
    QPointer<QObject> m_controllerObject;
    // The window the panel was last shown over: its menus' keys work while the panel is in front.
    QPointer<QWidget> m_mainWindow;
    PreviewPanelController *m_dataSource = nullptr;
    PreviewPanelController *m_delegate = nullptr;
    int m_index = 0;
    bool m_raiseQueued = false;
    std::optional<QUrl> m_shownItem;
};
