#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The content of the gear's popover: what happens to the drop zone when the application quits
// (keep, put back safely, move to the Trash). It shows the stored choice when it is made and
// stores every choice at once, the same one again too; an open popover does not follow changes
// made elsewhere meanwhile. 260 × 80 px.
class DropZoneCleanupPopoverViewController : public QWidget
{
    Q_OBJECT
public:
    explicit DropZoneCleanupPopoverViewController(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_label; }
    QComboBox *modePopUp() const { return m_popUp; }
    QSize sizeHint() const override { return {260, 80}; }

    // The pop-up's choice: 0 keep, 1 safe put back, 2 Trash; anything else is ignored.
    void modeChanged(int index);

private:
    QLabel *m_label = nullptr;
    QComboBox *m_popUp = nullptr;
};
