#pragma once

#include <QWidget>
#include <functional>

class CircularProgressRingView;
class FileOperationProgressTracker;
class QToolButton;

// The progress item of a main window's toolbar: a checkmark (or a warning triangle while failed
// items are listed) when nothing runs, a ring filled with the overall progress while operations
// run. A click calls onClicked, which the window sets to open or close the progress popover.
class ProgressToolbarItemView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressToolbarItemView(FileOperationProgressTracker &tracker, QWidget *parent = nullptr);
    explicit ProgressToolbarItemView(QWidget *parent = nullptr);

    std::function<void(QWidget *)> onClicked;

    QSize sizeHint() const override { return {36, 24}; }

    QToolButton *idleButton() const { return m_idleButton; }
    QWidget *progressRing() const;
    // The control the keys reach: the button when idle, the ring while operations run.
    QWidget *keyboardControl() const;
    double ringFraction() const;
    // The symbol the idle button shows.
    QString idleSymbol() const { return m_idleSymbol; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateIdleButton();

    FileOperationProgressTracker &m_tracker;
    QToolButton *m_idleButton;
    CircularProgressRingView *m_ring;
    QString m_idleSymbol;
};
