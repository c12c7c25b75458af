#pragma once

#include <QFrame>
#include <QPointer>

// The pop-up window of the drop zone's popovers: it holds one content widget at its preferred
// size above an anchor (a button of the status bar), centred on it and kept within its window
// and on the screen, or below it when there is no room above; it stays so as its content grows. A click elsewhere closes it; it deletes itself, with
// its content, when it closes, so every click on the anchor makes a new one.
class DropZonePopover : public QFrame
{
    Q_OBJECT
public:
    // Takes ownership of content.
    explicit DropZonePopover(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    void showAbove(QWidget *anchor);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeAboveAnchor();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_anchor;
};
