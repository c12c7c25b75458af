#include "progress/OperationNotificationCoordinator.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemOperationNotificationTransport.h"
#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/OperationNotificationHost.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <cmath>

namespace {

const QString statusPrefix = QStringLiteral("prefs.notifications.authorization.");
const QString appTitle = QStringLiteral("Vellumarch");
const QString kindKey = QStringLiteral("notificationKind");
const QString operationIDKey = QStringLiteral("operationID");
const QString sessionIDKey = QStringLiteral("sessionID");
const QString originWindowIDKey = QStringLiteral("originWindowID");

bool isAuthorized(NotificationAuthorizationStatus status)
{
    return status == NotificationAuthorizationStatus::authorized || status == NotificationAuthorizationStatus::provisional;
}

// A userInfo value counts only when it is a string.
std::optional<QString> stringValue(const QVariantMap &userInfo, const QString &key)
{
    const QVariant value = userInfo.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> uuidValue(const QVariantMap &userInfo, const QString &key)
{
    const std::optional<QString> text = stringValue(userInfo, key);
    if (!text)
        return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

OperationNotificationCoordinator &OperationNotificationCoordinator::shared()
{
    static auto *coordinator = [] {
        auto *transport = new SystemOperationNotificationTransport();
        auto *created = new OperationNotificationCoordinator(*transport, FileOperationProgressTracker::shared(),
                                                             Settings::shared());
        transport->setParent(created);
        return created;
    }();
    return *coordinator;
}

OperationNotificationCoordinator::OperationNotificationCoordinator(OperationNotificationTransport &transport,
                                                                   FileOperationProgressTracker &tracker,
                                                                   Settings &settings, QObject *parent)
    : QObject(parent),
      m_transport(transport),
      m_tracker(tracker),
      m_settings(settings),
      m_sessionID(uuidText(QUuid::createUuid()))
{
}

OperationNotificationCoordinator::~OperationNotificationCoordinator() = default;

void OperationNotificationCoordinator::setUp()
{
    if (m_isSetUp)
        return;
    m_isSetUp = true;
    m_transport.setNotificationCategories({
        {resultCategory, {{detailsAction, L10n::text(QStringLiteral("operation.notification.details"))}}},
        {testCategory, {}},
    });
    m_transport.removeStaleNotifications(m_sessionID);
    connect(&m_transport, &OperationNotificationTransport::responseReceived, this,
            &OperationNotificationCoordinator::handleResponse);
    NotificationCenter::shared().addObserver(AppNotification::fileOperationResultRecorded, this,
                                             [this](const Notification &notification) {
                                                 if (notification.object.canConvert<FileOperationResult>()
                                                     && notification.object.userType() == qMetaTypeId<FileOperationResult>())
                                                     handleRecordedResult(notification.object.value<FileOperationResult>());
                                             });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshStatusForPreferences();
        });
    }
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &OperationNotificationCoordinator::withdrawIssuedNotifications);
    m_tracker.results().subscribe(this, [this](const QList<FileOperationResult> &results) {
        QSet<QUuid> ids;
        ids.reserve(results.size());
        for (const FileOperationResult &result : results)
            ids.insert(result.id);
        pruneIssuedNotifications(ids);
    });
    refreshStatusForPreferences();
}

bool OperationNotificationCoordinator::markLaunchReady()
{
    m_launchReady = true;
    const auto pending = std::exchange(m_pendingResponses, {});
    for (const auto &[userInfo, action] : pending)
        handleResponse(userInfo, action);
    return !pending.isEmpty();
}

void OperationNotificationCoordinator::refreshAuthorizationStatus()
{
    fetchNotificationSettings([this](NotificationSettings settings) {
        if (settings.status == NotificationAuthorizationStatus::notDetermined
            && !m_settings.defaults().boolForKey(introductionShownKey))
            showNotificationIntroduction(false);
    });
}

void OperationNotificationCoordinator::refreshStatusForPreferences()
{
    fetchNotificationSettings([this](NotificationSettings settings) { updateStatusKey(settings); });
}

void OperationNotificationCoordinator::fetchNotificationSettings(std::function<void(NotificationSettings)> callback)
{
    QPointer<OperationNotificationCoordinator> self(this);
    m_transport.getNotificationSettings([self, callback](NotificationSettings settings) {
        if (self)
            callback(settings);
    });
}

void OperationNotificationCoordinator::updateStatusKey(const NotificationSettings &settings)
{
    switch (settings.status) {
    case NotificationAuthorizationStatus::authorized:
    case NotificationAuthorizationStatus::provisional:
        setStatusKey(statusPrefix + (settings.alertsEnabled ? QStringLiteral("authorized") : QStringLiteral("quiet")));
        return;
    case NotificationAuthorizationStatus::denied:
        setStatusKey(statusPrefix + QStringLiteral("denied"));
        return;
    case NotificationAuthorizationStatus::notDetermined:
        setStatusKey(statusPrefix
                     + (m_permissionRequestedThisSession && m_submissionError ? QStringLiteral("unavailable")
                                                                               : QStringLiteral("notDetermined")));
        return;
    case NotificationAuthorizationStatus::unavailable:
        break;
    }
    setStatusKey(statusPrefix + QStringLiteral("unavailable"));
}

void OperationNotificationCoordinator::setStatusKey(const QString &key)
{
    if (key == m_statusKey)
        return;
    m_statusKey = key;
    emit statusKeyChanged();
}

void OperationNotificationCoordinator::setSubmissionError(const std::optional<QString> &error)
{
    if (error == m_submissionError)
        return;
    m_submissionError = error;
    emit submissionErrorChanged();
}

void OperationNotificationCoordinator::enableNotifications(bool sendTest)
{
    m_settings.defaults().setValue(introductionShownKey, true);
    fetchNotificationSettings([this, sendTest](NotificationSettings settings) {
        updateStatusKey(settings);
        if (settings.status == NotificationAuthorizationStatus::notDetermined) {
            if (m_requestingPermission)
                return;
            m_requestingPermission = true;
            m_permissionRequestedThisSession = true;
            QPointer<OperationNotificationCoordinator> self(this);
            m_transport.requestAuthorization([self, sendTest](bool granted, std::optional<QString> error) {
                if (!self)
                    return;
                self->m_requestingPermission = false;
                if (error) {
                    self->setStatusKey(statusPrefix + QStringLiteral("unavailable"));
                    self->setSubmissionError(error);
                    return;
                }
                self->setSubmissionError(std::nullopt);
                self->setStatusKey(statusPrefix + (granted ? QStringLiteral("authorized") : QStringLiteral("denied")));
                self->refreshStatusForPreferences();
                if (granted && sendTest)
                    self->postTestNotification();
            });
        } else if (isAuthorized(settings.status) && sendTest) {
            postTestNotification();
        }
    });
}

void OperationNotificationCoordinator::sendTestNotification()
{
    fetchNotificationSettings([this](NotificationSettings settings) {
        updateStatusKey(settings);
        if (isAuthorized(settings.status))
            postTestNotification();
        else if (settings.status == NotificationAuthorizationStatus::notDetermined)
            showNotificationIntroduction(true);
    });
}

void OperationNotificationCoordinator::showNotificationIntroduction(bool sendTest)
{
    m_settings.defaults().setValue(introductionShownKey, true);
    const bool enable = m_host && m_host->confirmNotificationIntroduction();
    m_settings.defaults().setValue(introductionShownKey, true);
    if (enable)
        enableNotifications(sendTest);
}

void OperationNotificationCoordinator::postTestNotification()
{
    NotificationRequest request{testIdentifier, appTitle, L10n::text(QStringLiteral("prefs.notifications.test.body")),
                                testCategory, {{kindKey, QStringLiteral("test")}}};
    QPointer<OperationNotificationCoordinator> self(this);
    m_transport.add(request, [self](std::optional<QString> error) {
        if (self)
            self->setSubmissionError(error);
    });
}

std::optional<FileOperationResult> OperationNotificationCoordinator::findResult(const QUuid &id) const
{
    for (const FileOperationResult &result : m_tracker.results().value())
        if (result.id == id)
            return result;
    return std::nullopt;
}

bool OperationNotificationCoordinator::shouldNotify(const FileOperationResult &given) const
{
    const std::optional<FileOperationResult> found = findResult(given.id);
    if (!found)
        return false;
    const FileOperationResult &result = *found;
    const bool showErrors = m_settings.showErrorToasts();
    const bool showCompletions = m_settings.showCompletionToasts();
    const int threshold = rawValue(m_settings.completionNotificationThreshold());
    if (progressPopoverVisible(result.originWindowID))
        return false;
    if (result.failedCount > 0)
        return showErrors;
    if (result.outcome != FileOperationOutcome::succeeded)
        return false;
    const double seconds = result.startTime.isValid() && result.endTime.isValid()
                               ? double(result.startTime.msecsTo(result.endTime)) / 1000.0
                               : std::nan("");
    if (!(seconds >= double(threshold)))
        return false;
    return showCompletions;
}

bool OperationNotificationCoordinator::progressPopoverVisible(const std::optional<QUuid> &windowID) const
{
    if (!m_host || !windowID || !m_host->isApplicationActive())
        return false;
    if (!m_host->mainWindowIDs().contains(*windowID))
        return false;
    return m_host->isProgressPopoverVisible(*windowID);
}

void OperationNotificationCoordinator::handleRecordedResult(const FileOperationResult &result)
{
    if (m_seenIDs.contains(result.id))
        return;
    m_seenIDs.insert(result.id);
    if (!shouldNotify(result))
        return;
    fetchNotificationSettings([this, result](NotificationSettings settings) {
        updateStatusKey(settings);
        if (isAuthorized(settings.status) && shouldNotify(result))
            postResultNotification(result);
    });
}

void OperationNotificationCoordinator::postResultNotification(const FileOperationResult &result)
{
    if (m_withdrawn || !shouldNotify(result) || m_issuedIDs.contains(result.id))
        return;
    m_issuedIDs.insert(result.id);
    QVariantMap userInfo = {{operationIDKey, uuidText(result.id)}, {sessionIDKey, m_sessionID}};
    if (result.originWindowID)
        userInfo.insert(originWindowIDKey, uuidText(*result.originWindowID));
    const NotificationRequest request{resultIdentifierPrefix + uuidText(result.id), appTitle,
                                      result.localizedSummary(), resultCategory, userInfo};
    QPointer<OperationNotificationCoordinator> self(this);
    const QUuid id = result.id;
    m_transport.add(request, [self, id, identifier = request.identifier](std::optional<QString> error) {
        if (!self)
            return;
        self->setSubmissionError(error);
        // The history let go of the result while the server was showing it: no notification
        // may outlive its result.
        if (!self->findResult(id))
            self->m_transport.removeNotifications({identifier});
    });
}

void OperationNotificationCoordinator::pruneIssuedNotifications(const QSet<QUuid> &currentIDs)
{
    QSet<QUuid> gone;
    for (const QUuid &id : std::as_const(m_issuedIDs))
        if (!currentIDs.contains(id))
            gone.insert(id);
    if (gone.isEmpty())
        return;
    m_transport.removeNotifications(notificationIdentifiers(gone));
    m_issuedIDs -= gone;
}

void OperationNotificationCoordinator::withdrawIssuedNotifications()
{
    // The quit then cancels the running jobs and waits for them: a job that ends in that wait
    // posts nothing that would outlive the program.
    m_withdrawn = true;
    if (m_issuedIDs.isEmpty())
        return;
    m_transport.removeNotifications(notificationIdentifiers(m_issuedIDs));
    m_issuedIDs.clear();
}

QStringList OperationNotificationCoordinator::notificationIdentifiers(const QSet<QUuid> &ids)
{
    QStringList identifiers;
    identifiers.reserve(ids.size());
    for (const QUuid &id : ids)
        identifiers.append(resultIdentifierPrefix + uuidText(id));
    return identifiers;
}

void OperationNotificationCoordinator::handleResponse(const QVariantMap &userInfo, const QString &actionIdentifier)
{
    if (actionIdentifier != OperationNotificationTransport::defaultActionIdentifier && actionIdentifier != detailsAction)
        return;
    const bool isTest = stringValue(userInfo, kindKey) == QStringLiteral("test");
    if (!isTest && !uuidValue(userInfo, operationIDKey))
        return;
    if (!m_launchReady) {
        m_pendingResponses.append({userInfo, actionIdentifier});
        return;
    }
    if (isTest) {
        openNotificationPreferences();
        return;
    }
    const QUuid operationID = *uuidValue(userInfo, operationIDKey);
    const bool available = stringValue(userInfo, sessionIDKey) == m_sessionID && findResult(operationID).has_value();
    openOperationDetails(operationID, uuidValue(userInfo, originWindowIDKey), available);
}

void OperationNotificationCoordinator::openOperationDetails(const QUuid &operationID,
                                                            const std::optional<QUuid> &originWindowID, bool available)
{
    if (!m_host)
        return;
    const std::optional<QUuid> launchWindow = m_host->takeUnusedLaunchWindow();
    const NotificationFolderDestination destination = m_settings.notificationFolderDestination();
    const std::optional<QUuid> keyWindow = m_host->keyMainWindowID();
    const QList<QUuid> windows = m_host->mainWindowIDs();

    std::optional<QUuid> chosen;
    if (destination == NotificationFolderDestination::existing) {
        if (originWindowID && windows.contains(*originWindowID))
            chosen = originWindowID;
        else if (keyWindow && windows.contains(*keyWindow))
            chosen = keyWindow;
        else if (!windows.isEmpty())
            chosen = windows.first();
    } else if (launchWindow && windows.contains(*launchWindow)) {
        chosen = launchWindow;
    }
    const QUuid window = chosen ? *chosen : m_host->openNewWindow();
    m_host->bringWindowForward(window);
    m_host->activateApplication();
    m_host->revealOperationResult(window, operationID, available);
}

void OperationNotificationCoordinator::openNotificationPreferences()
{
    if (!m_host)
        return;
    m_host->activateApplication();
    const std::optional<QUuid> launchWindow = m_host->takeUnusedLaunchWindow();
    m_host->showNotificationPreferences();
    if (launchWindow)
        m_host->closeWindow(*launchWindow);
}
