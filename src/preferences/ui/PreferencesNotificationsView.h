#pragma once

#include <QWidget>

class OperationNotificationCoordinator;
class PreferencesStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The Notifications page: whether failed and finished operations are announced, how long a
// finished one must have run, where a folder opened from a notification is shown, and what the
// desktop's notification service allows, with a test and an enable button. The settings follow
// the store; the status follows the coordinator, which is asked afresh whenever the page shows.
class PreferencesNotificationsView : public QWidget
{
    Q_OBJECT
public:
    PreferencesNotificationsView(PreferencesStore &store, OperationNotificationCoordinator &notifications,
                                 QWidget *parent = nullptr);

    QCheckBox *errorsSwitch() const { return m_errors; }
    QCheckBox *completionsSwitch() const { return m_completions; }
    QComboBox *thresholdPicker() const { return m_threshold; }
    QComboBox *folderDestinationPicker() const { return m_destination; }
    QLabel *statusLine() const { return m_status; }
    QPushButton *testButton() const { return m_test; }
    QPushButton *enableButton() const { return m_enable; }
    QLabel *submissionErrorLine() const { return m_submissionError; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshSettings();
    void refreshStatus();

    PreferencesStore &m_store;
    OperationNotificationCoordinator &m_notifications;
    QCheckBox *m_errors;
    QCheckBox *m_completions;
    QComboBox *m_threshold;
    QComboBox *m_destination;
    QLabel *m_status;
    QPushButton *m_test;
    QPushButton *m_enable;
    QLabel *m_submissionError;
};
