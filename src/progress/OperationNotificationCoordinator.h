#pragma once

#include "platform/OperationNotificationTransport.h"
#include "progress/FileOperationResult.h"

#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class FileOperationProgressTracker;
class OperationNotificationHost;
class Settings;

// The application's one owner of desktop notifications: permission, the test notification, a
// notification when a file operation finishes, withdrawal when its result leaves the history,
// and what a click on one opens. Also the model of the notifications preference page
// (statusKey, submissionError). Main thread only.
class OperationNotificationCoordinator : public QObject
{
    Q_OBJECT
public:
    static inline const QString resultCategory = QStringLiteral("Vellumarch.operationResult");
    static inline const QString detailsAction = QStringLiteral("Vellumarch.operationDetails");
    static inline const QString testCategory = QStringLiteral("Vellumarch.notificationTest");
    static inline const QString resultIdentifierPrefix = QStringLiteral("Vellumarch.operation.");
    static inline const QString testIdentifier = QStringLiteral("Vellumarch.test");
    static inline const QString introductionShownKey = QStringLiteral("notificationIntroductionShown");

    // The process's coordinator over the desktop's notification server; created on first use.
    static OperationNotificationCoordinator &shared();

    OperationNotificationCoordinator(OperationNotificationTransport &transport, FileOperationProgressTracker &tracker,
                                     Settings &settings, QObject *parent = nullptr);
    ~OperationNotificationCoordinator() override;

    // The application that owns the windows; none until it is set (and then nothing opens).
    void setHost(OperationNotificationHost *host) { m_host = host; }

    QString statusKey() const { return m_statusKey; }
    std::optional<QString> submissionError() const { return m_submissionError; }
    QString sessionID() const { return m_sessionID; }

    // Launch: setUp once before the first window, markLaunchReady after it (true when queued
    // clicks were replayed), refreshAuthorizationStatus once the start-up questions are done.
    void setUp();
    bool markLaunchReady();
    void refreshAuthorizationStatus();

    // The preference page.
    void refreshStatusForPreferences();
    void enableNotifications(bool sendTest);
    void sendTestNotification();

    // Whether a finished operation earns a notification now.
    bool shouldNotify(const FileOperationResult &result) const;
    // A click on a notification (or its details button) with the notification's userInfo.
    void handleResponse(const QVariantMap &userInfo, const QString &actionIdentifier);
    // Withdraws every notification this run posted, and posts none after; runs when the
    // application quits.
    void withdrawIssuedNotifications();

    static QStringList notificationIdentifiers(const QSet<QUuid> &ids);

signals:
    void statusKeyChanged();
    void submissionErrorChanged();

private:
    void fetchNotificationSettings(std::function<void(NotificationSettings)> callback);
    void updateStatusKey(const NotificationSettings &settings);
    void setStatusKey(const QString &key);
    void setSubmissionError(const std::optional<QString> &error);
    void showNotificationIntroduction(bool sendTest);
    void postTestNotification();

    void handleRecordedResult(const FileOperationResult &result);
    void postResultNotification(const FileOperationResult &result);
    void pruneIssuedNotifications(const QSet<QUuid> &currentIDs);
    bool progressPopoverVisible(const std::optional<QUuid> &windowID) const;
    std::optional<FileOperationResult> findResult(const QUuid &id) const;

    void openOperationDetails(const QUuid &operationID, const std::optional<QUuid> &originWindowID, bool available);
    void openNotificationPreferences();

    OperationNotificationTransport &m_transport;
    FileOperationProgressTracker &m_tracker;
    Settings &m_settings;
    OperationNotificationHost *m_host = nullptr;

    QString m_statusKey = QStringLiteral("prefs.notifications.authorization.checking");
    std::optional<QString> m_submissionError;
    const QString m_sessionID;
    bool m_isSetUp = false;
    QSet<QUuid> m_seenIDs;
    QSet<QUuid> m_issuedIDs;
    bool m_withdrawn = false;
    bool m_requestingPermission = false;
    bool m_permissionRequestedThisSession = false;
    bool m_launchReady = false;
    QList<std::pair<QVariantMap, QString>> m_pendingResponses;
};
