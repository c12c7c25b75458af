#include "preferences/ui/PreferencesNotificationsView.h"

#include "model/Settings.h"
#include "platform/L10n.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesText.h"
#include "progress/OperationNotificationCoordinator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString localized(const QString &key)
{
    return L10n::text(key);
}

QWidget *labelled(const QString &title, QWidget *control, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control);
    layout->addStretch(1);
    return row;
}

} // namespace

PreferencesNotificationsView::PreferencesNotificationsView(PreferencesStore &store,
                                                           OperationNotificationCoordinator &notifications,
                                                           QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_notifications(notifications),
      m_errors(new QCheckBox(localized(QStringLiteral("prefs.notifications.errors")), this)),
      m_completions(new QCheckBox(localized(QStringLiteral("prefs.notifications.completions")), this)),
      m_threshold(new QComboBox(this)),
      m_destination(new QComboBox(this)),
      m_status(PreferencesText::secondaryNote(QString(), 0, this)),
      m_test(new QPushButton(localized(QStringLiteral("prefs.notifications.test")), this)),
      m_enable(new QPushButton(localized(QStringLiteral("prefs.notifications.enable")), this)),
      m_submissionError(PreferencesText::secondaryNote(QString(), 0, this))
{
    for (CompletionNotificationThreshold threshold : allCompletionNotificationThresholds()) {
        m_threshold->addItem(localized(QStringLiteral("prefs.notifications.threshold.%1").arg(rawValue(threshold))),
                             rawValue(threshold));
    }
    for (NotificationFolderDestination destination :
         {NotificationFolderDestination::existing, NotificationFolderDestination::newWindow}) {
        m_destination->addItem(localized(QStringLiteral("prefs.notifications.folderDestination.") + rawValue(destination)),
                               rawValue(destination));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_errors);
    layout->addWidget(m_completions);
    layout->addWidget(labelled(localized(QStringLiteral("prefs.notifications.threshold")), m_threshold, this));
    layout->addWidget(labelled(localized(QStringLiteral("prefs.notifications.folderDestination")), m_destination, this));
    layout->addWidget(m_status);
    auto *buttons = new QWidget(this);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(m_test);
    buttonLayout->addWidget(m_enable);
    buttonLayout->addStretch(1);
    layout->addWidget(buttons);
    layout->addWidget(PreferencesText::secondaryNote(localized(QStringLiteral("prefs.notifications.systemManaged")), 0, this));
    layout->addWidget(m_submissionError);
    layout->addStretch(1);

    // Each write goes to the defaults first, then to the store; the coordinator reads the keys
    // when it needs them, so nothing is posted.
    Settings &settings = Settings::shared();
    connect(m_errors, &QCheckBox::clicked, this, [this, &settings](bool on) {
        settings.setShowErrorToasts(on);
        m_store.setShowErrorToasts(on);
    });
    connect(m_completions, &QCheckBox::clicked, this, [this, &settings](bool on) {
        settings.setShowCompletionToasts(on);
        m_store.setShowCompletionToasts(on);
    });
    connect(m_threshold, &QComboBox::activated, this, [this, &settings](int index) {
        const auto threshold = completionNotificationThresholdFromRawValue(m_threshold->itemData(index).toInt());
        settings.setCompletionNotificationThreshold(*threshold);
        m_store.setCompletionNotificationThreshold(*threshold);
    });
    connect(m_destination, &QComboBox::activated, this, [this](int index) {
        const auto destination = notificationFolderDestinationFromRawValue(m_destination->itemData(index).toString());
        m_store.setNotificationFolderDestination(*destination);
    });
    connect(m_test, &QPushButton::clicked, &m_notifications, &OperationNotificationCoordinator::sendTestNotification);
    connect(m_enable, &QPushButton::clicked, this, [this] { m_notifications.enableNotifications(false); });

    connect(&m_store, &PreferencesStore::changed, this, &PreferencesNotificationsView::refreshSettings);
    connect(&m_notifications, &OperationNotificationCoordinator::statusKeyChanged, this,
            &PreferencesNotificationsView::refreshStatus);
    connect(&m_notifications, &OperationNotificationCoordinator::submissionErrorChanged, this,
            &PreferencesNotificationsView::refreshStatus);
    refreshSettings();
    refreshStatus();
}

void PreferencesNotificationsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_notifications.refreshStatusForPreferences();
}

void PreferencesNotificationsView::refreshSettings()
{
    m_errors->setChecked(m_store.showErrorToasts());
    m_completions->setChecked(m_store.showCompletionToasts());
    m_threshold->setCurrentIndex(m_threshold->findData(rawValue(m_store.completionNotificationThreshold())));
    m_destination->setCurrentIndex(m_destination->findData(rawValue(m_store.notificationFolderDestination())));
}

void PreferencesNotificationsView::refreshStatus()
{
    const QString key = m_notifications.statusKey();
    m_status->setText(localized(key));
    m_enable->setVisible(key == QLatin1String("prefs.notifications.authorization.notDetermined")
                         || key == QLatin1String("prefs.notifications.authorization.unavailable"));
    const std::optional<QString> error = m_notifications.submissionError();
    m_submissionError->setVisible(error.has_value());
    m_submissionError->setText(error ? L10n::format(QStringLiteral("prefs.notifications.submissionError"), {*error})
                                     : QString());
}
