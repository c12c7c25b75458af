#include "app/ApplicationMain.h"

#include "app/AppDelegate.h"
#include "window/MainWindowController.h"
#include "app/Application.h"
#include "app/DisplayCheck.h"
#include "app/FileManagerService.h"
#include "app/InstanceChannel.h"
#include "app/StartupTrace.h"
#include "app/TerminationSignals.h"
#include "views/ScreenReaderFocus.h"
#include "platform/FilePath.h"
#include "fileops/BackgroundRunner.h"
#include "fileops/FileOperationManager.h"
#include "fileops/PartialFiles.h"
#include "fileops/ui/MessageBoxConflictPrompter.h"
#include "model/AppLanguage.h"
#include "model/Settings.h"
#include "model/DesktopColorScheme.h"
#include "model/ui/ApplicationAppearance.h"
#include "platform/ReleasedMemory.h"
#include "platform/StoredFileWriter.h"
#include "platform/UserDefaults.h"
#include "platform/UserInputMonitor.h"
#include "app/ApplicationNotificationHost.h"
#include "progress/OperationNotificationCoordinator.h"
#include "rename/ui/SmartRenameViewController.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int handOverTimeoutMs = 15000;

bool looksLikeURL(const QByteArray &argument)
{
    const QByteArray lower = argument.toLower();
    return lower.startsWith("vellumarch:") || lower.startsWith("file:");
}

QByteArray absolutePath(const QByteArray &path)
{
    if (path.startsWith('/'))
        return FilePath::standardized(path);
    char buffer[4096];
    const QByteArray cwd = ::getcwd(buffer, sizeof(buffer)) ? QByteArray(buffer) : QByteArray("/");
    return FilePath::standardized(cwd + '/' + path);
}

// A relative HOME would leave every path made from it (the home folder a window opens, the
// settings, the Trash) relative to whatever folder the program is in: it is made absolute once,
// against the folder the program started in, before anything reads it.
void makeHomeAbsolute()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty() && !home.startsWith('/'))
        qputenv("HOME", absolutePath(home));
}

bool existsOnDisk(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0;
}

// The arguments as URLs: paths made absolute (against this process's folder), URLs as given.
// Paths that name nothing are reported on stderr.
QList<QUrl> argumentURLs(int argc, char **argv)
{
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.isEmpty())
            continue;
        QUrl url = looksLikeURL(argument) ? QUrl::fromEncoded(argument, QUrl::StrictMode)
                                          : FilePath::toUrl(absolutePath(argument));
        if (!url.isValid()) {
            std::fprintf(stderr, "vellumarch: not a usable path or URL: %s\n", argument.constData());
            continue;
        }
        if (url.isLocalFile() && !existsOnDisk(url))
            std::fprintf(stderr, "vellumarch: nothing at %s\n", FilePath::fromUrl(url).constData());
        urls.append(url);
    }
    return urls;
}

QByteArray activationToken()
{
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qgetenv("DESKTOP_STARTUP_ID");
    return token.size() <= int(InstanceRequest::maximumTokenLength) ? token : QByteArray();
}

void adoptActivationToken(const QByteArray &token)
{
    if (token.isEmpty())
        return;
    qputenv("XDG_ACTIVATION_TOKEN", token);
    qputenv("DESKTOP_STARTUP_ID", token);
}
} // namespace

int runVellumarch(int argc, char **argv)
{
    ReleasedMemory::setUpAllocator();
    makeHomeAbsolute();
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (const std::optional<QString> message = missingDisplayMessage(DisplayEnvironment::system())) {
        std::fprintf(stderr, "%s\n", message->toLocal8Bit().constData());
        return 2;
    }

    const QList<QUrl> urls = argumentURLs(argc, argv);
    QString folderError;
    const std::optional<QByteArray> folder = instanceSocketFolder(&folderError);
    std::unique_ptr<InstanceStartLock> startLock;
    if (folder) {
        startLock = std::make_unique<InstanceStartLock>(*folder);
        const HandOverOutcome outcome =
            handOverToRunningInstance(instanceSocketPath(*folder), {activationToken(), urls}, handOverTimeoutMs);
        switch (outcome) {
        case HandOverOutcome::shown:
            return 0;
        case HandOverOutcome::nothingUsable:
            std::fprintf(stderr, "vellumarch: nothing to show\n");
            return 1;
        case HandOverOutcome::failed:
            std::fprintf(stderr, "vellumarch: the running instance did not answer\n");
            return 1;
        case HandOverOutcome::noRunningInstance:
            break;
        }
    } else {
        std::fprintf(stderr, "vellumarch: running without single-instance hand-over: %s\n",
                     folderError.toLocal8Bit().constData());
    }

    // A save of the settings that names its temporary (where the file system makes no unnamed
    // files) records it as this process's copy temporary first, so that the sweep below can tell
    // one a kill left; installed before the settings are first opened.
    StoredFileWriter::setBeforeNamedTemporary(&PartialFiles::recordTemporaries);
    applyAppLanguage(UserDefaults::shared());
    Settings &settings = Settings::shared();
    Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Vellumarch"));
    app.setOrganizationName(QStringLiteral("Vellumarch"));
    app.setDesktopFileName(QStringLiteral("com.vellumarch.Vellumarch"));
    // Pane-tab restores tell the user's own clicks and keys from programmatic selections by it.
    app.setUserInputObserver(Application::reportingTo(UserInputMonitor::shared()));
    // What a screen reader hears of the focus follows the keys.
    ScreenReaderFocus screenReaderFocus;
    DesktopColorScheme colorScheme;
    ApplicationAppearance appearance(&colorScheme);
    appearance.install(settings);
    appearance.apply(loadAppAppearance(settings.defaults()));

    // Smart rename opens its rules and preview in the panes' rename sheets.
    SmartRenameViewController::installAsSheetContent();
    AppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    // A name taken at the destination of a copy, a move or a put back is asked about; without a
    // question every such item would be skipped as if cancelled.
    FileOperationManager::shared().setConflictPrompter(std::make_shared<MessageBoxConflictPrompter>());
    ApplicationNotificationHost notificationHost(delegate);
    OperationNotificationCoordinator::shared().setHost(&notificationHost);
    // Notification categories and handlers are in place before any response can arrive.
    OperationNotificationCoordinator::shared().setUp();
    delegate.markLaunchReady = [] { return OperationNotificationCoordinator::shared().markLaunchReady(); };
    InstanceServer server([&delegate](const InstanceRequest &request) {
        adoptActivationToken(request.activationToken);
        if (request.urls.isEmpty()) {
            delegate.windowControllerForExternalOpen();
            return true;
        }
        return delegate.openURLsFromOutside(request.urls);
    });
    if (folder && !server.listen(instanceSocketPath(*folder)))
        std::fprintf(stderr, "vellumarch: cannot listen for later starts\n");
    startLock.reset();

    FileManagerService fileManager(
        {[&delegate](const QList<QUrl> &items) { return delegate.openURLsFromOutside(items); },
         [&delegate](const QList<QUrl> &folders) { return delegate.openFoldersFromOutside(folders); },
         [&delegate](const QList<QUrl> &items) { return delegate.showItemPropertiesFromOutside(items); }});
    fileManager.registerOnBus();

    TerminationSignals signalsToQuit;
    QObject::connect(&signalsToQuit, &TerminationSignals::quitRequested, &delegate, [&delegate] { delegate.quit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });

    // A save of the settings cut off by a kill, a crash or a power cut leaves its temporary beside
    // them where the file system cannot make unnamed files: it goes once its writer is known to
    // be gone. The folder is read on a worker.
    const QByteArray settingsFolder = FilePath::parent(QFile::encodeName(UserDefaults::defaultPath()));
    BackgroundRunner::pool().run([settingsFolder] { PartialFiles::removeAbandonedIn(settingsFolder); }, [] {});

    if (!urls.isEmpty() && !delegate.openURLsFromOutside(urls))
        std::fprintf(stderr, "vellumarch: nothing to show; opening the usual window\n");
    delegate.applicationDidFinishLaunching();

    std::unique_ptr<StartupTrace> trace;
    if (qEnvironmentVariableIsSet("VELLUMARCH_STARTUP_TRACE"))
        trace = std::make_unique<StartupTrace>(sinceStart);
    const int status = app.exec();
    // The host lives on this stack; the coordinator outlives it.
    OperationNotificationCoordinator::shared().setHost(nullptr);
    // The question's alerts are widgets; the shared manager outlives the application object.
    FileOperationManager::shared().setConflictPrompter(nullptr);
    // The settings were opened before the application object, so they do not hear it quit: what
    // the quit stored (the window state) is still being written on their writer thread, which
    // the process would end with it on a busy machine. Written before the process ends.
    if (!UserDefaults::shared().flush())
        std::fprintf(stderr, "vellumarch: the settings could not be written\n");
    return status;
}
