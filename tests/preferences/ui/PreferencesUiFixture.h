#pragma once

#include "model/Settings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesAlertPresenter.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/OperationNotificationCoordinator.h"
#include "support/EventLoop.h"
#include "support/FreshStoredDefaults.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

// A notification service that answers with the status the test set, on the next turn.
class StatusTransport final : public OperationNotificationTransport
{
public:
    NotificationSettings settings{NotificationAuthorizationStatus::authorized, true};
    std::optional<QString> authorizationError;
    QList<NotificationRequest> added;
    int authorizationRequests = 0;

    void setNotificationCategories(const QList<NotificationCategory> &) override {}
    void getNotificationSettings(std::function<void(NotificationSettings)> completion) override
    {
        QTimer::singleShot(0, this, [this, completion] { completion(settings); });
    }
    void requestAuthorization(std::function<void(bool, std::optional<QString>)> completion) override
    {
        ++authorizationRequests;
        QTimer::singleShot(0, this, [this, completion] { completion(false, authorizationError); });
    }
    void add(const NotificationRequest &request, std::function<void(std::optional<QString>)> completion) override
    {
        added.append(request);
        QTimer::singleShot(0, this, [completion] { completion(std::nullopt); });
    }
    void removeStaleNotifications(const QString &) override {}
    void removeNotifications(const QStringList &) override {}
};

// Remembers every alert instead of showing it.
class RecordingAlertPresenter final : public PreferencesAlertPresenter
{
public:
    struct Alert
    {
        QString title;
        QString message;
        QString button;
    };
    QList<Alert> alerts;

    void presentAlert(QWidget *, const QString &title, const QString &message, const QString &button) override
    {
        alerts.append({title, message, button});
    }
};

// Every case starts from, and leaves, empty shared settings, also when the whole program runs as
// one process.
class PreferencesUiFixture : public testing::Test
{
protected:
    FreshStoredDefaults freshDefaults; // first: before anything reads a setting, after all went
    UserDefaults &defaults() { return UserDefaults::shared(); }
    Settings &settings() { return Settings::shared(); }

    // Counts the posts of name on the shared centre from now on.
    const int &count(const QString &name)
    {
        int &counter = posts[name];
        NotificationCenter::shared().addObserver(name, &observer, [&counter](const Notification &) { ++counter; });
        return counter;
    }

    StatusTransport transport;
    OperationNotificationCoordinator notifications{transport, FileOperationProgressTracker::shared(), Settings::shared()};
    RecordingAlertPresenter alerts;
    QObject observer;
    std::map<QString, int> posts;
};
