#pragma once

#include "model/InitialPaneMode.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// One pane's start settings in a row: its title, a mode picker and, unless the pane is the drop
// zone, its folder (shown, never typed) with a browse button and an optional reset button. The
// row holds no state of its own: its owner hands it a Configuration on every change and hears
// the user's choices through the configuration's callbacks.
class PaneConfigRow : public QWidget
{
    Q_OBJECT
public:
    struct Configuration
    {
        QString title;
        int titleWidth = 100;
        InitialPaneMode mode = InitialPaneMode::list;
        QString directoryPath;
        bool canSelectDropZone = true;
        bool isEnabled = true;
        std::optional<QString> resetButtonTitle; // none hides the reset button
        std::function<void(InitialPaneMode)> onModeChange;
        std::function<void()> onBrowse;
        std::function<void()> onReset; // empty hides the reset button
    };

    explicit PaneConfigRow(QWidget *parent = nullptr);

    void apply(Configuration configuration);

    QComboBox *modePicker() const { return m_modePicker; }
    QLineEdit *folderField() const { return m_folderField; }
    QPushButton *browseButton() const { return m_browseButton; }
    QPushButton *resetButton() const { return m_resetButton; }

private:
    void modeActivated(int index);

    Configuration m_configuration;
    QLabel *m_title;
    QComboBox *m_modePicker;
    QLineEdit *m_folderField;
    QPushButton *m_browseButton;
    QPushButton *m_resetButton;
};
