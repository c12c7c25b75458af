#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// Whether the user lets the application post notifications.
enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional, unavailable };

struct NotificationSettings
{
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::unavailable;
    bool alertsEnabled = false;
};

// A button that a notification of one category offers besides the click on the notification.
struct NotificationAction
{
    QString identifier;
    QString title;
};

struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions;
};

// One notification to show now. userInfo holds strings only; it comes back with a response.
struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    QString categoryIdentifier;
    QVariantMap userInfo;
};

// What the application needs of the desktop's notification service. Completions run on the
// main thread, later than the call (never inside it). A response (a click on a notification
// or on one of its actions) arrives as responseReceived with the request's userInfo.
class OperationNotificationTransport : public QObject
{
    Q_OBJECT
public:
    // The action identifier of a click on the notification itself.
    static inline const QString defaultActionIdentifier = QStringLiteral("default");

    using QObject::QObject;

    virtual void setNotificationCategories(const QList<NotificationCategory> &categories) = 0;
    virtual void getNotificationSettings(std::function<void(NotificationSettings)> completion) = 0;
    // Asks for permission to show alerts.
    virtual void requestAuthorization(std::function<void(bool granted, std::optional<QString> error)> completion) = 0;
    // Shows the request; a request with the identifier of one still shown replaces it.
    virtual void add(const NotificationRequest &request, std::function<void(std::optional<QString> error)> completion) = 0;
    // Removes this application's result notifications of earlier runs of the program.
    virtual void removeStaleNotifications(const QString &sessionID) = 0;
    // Withdraws the notifications with these request identifiers, shown or pending.
    virtual void removeNotifications(const QStringList &identifiers) = 0;

signals:
    void responseReceived(const QVariantMap &userInfo, const QString &actionIdentifier);
};
