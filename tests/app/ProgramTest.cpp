// The program as a person starts it: real processes, a real socket, real signals.
#include "app/InstanceChannel.h"
#include "fileops/PartialFiles.h"
#include "platform/StoredFileWriter.h"
#include "platform/TemporaryName.h"
#include "platform/UserDefaults.h"

#include "support/EventLoop.h"
#include "support/FileSizeLimit.h"
#include "support/PermissionlessFileSystem.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The cases read the program's diagnostic lines, which are off unless asked for.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vellumarch.diagnostics.debug=true"));
    // Never the desktop's own bus: the program would offer itself there.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

class ProgramTest : public testing::Test
{
protected:
    TempTree tree;
    QProcess first;
    QByteArray socketPath = instanceSocketPath(*instanceSocketFolder());

    // The defaults file and the socket live in the program's private home and runtime folder,
    // shared by every case: a case starts without the windowState an earlier instance wrote
    // (startFirst waits for this instance's own) and without a socket a killed one left behind.
    void SetUp() override
    {
        QFile::remove(UserDefaults::defaultPath());
        ::unlink(socketPath.constData());
    }

    // The instance quits as a person ends it, which takes its socket away; one that does not
    // answer is killed, and its socket removed.
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            ::kill(pid_t(first.processId()), SIGTERM);
            if (!first.waitForFinished(30000)) {
                first.kill();
                first.waitForFinished(10000);
            }
        }
        ::unlink(socketPath.constData());
    }

    // Starts the first instance and waits until its window stands (it listens before that).
    void startFirst(const QStringList &arguments = {}, const QProcessEnvironment &environment = programEnvironment(),
                    const QString &workingDirectory = {})
    {
        first.setProcessEnvironment(environment);
        first.setProgram(QStringLiteral(VELLUMARCH_PROGRAM));
        first.setArguments(arguments);
        first.setWorkingDirectory(workingDirectory);
        first.start();
        ASSERT_TRUE(first.waitForStarted(10000));
        // A loaded machine can take a while to bring a window up; the wait ends as soon as it stands.
        ASSERT_TRUE(waitUntil(
            [&] {
                QFile defaults(UserDefaults::defaultPath());
                return first.state() == QProcess::Running && defaults.open(QIODevice::ReadOnly)
                       && defaults.readAll().contains("windowState");
            },
            90000));
    }

    struct Run
    {
        int exitCode = -1;
        QByteArray standardError;
    };

    Run runLater(const QStringList &arguments, const QString &workingDirectory = {},
                 const QProcessEnvironment &environment = programEnvironment())
    {
        QProcess later;
        later.setProcessEnvironment(environment);
        if (!workingDirectory.isEmpty())
            later.setWorkingDirectory(workingDirectory);
        later.start(QStringLiteral(VELLUMARCH_PROGRAM), arguments);
        EXPECT_TRUE(later.waitForFinished(30000));
        return {later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1, later.readAllStandardError()};
    }

    QByteArray firstOutput() { return first.readAllStandardOutput(); }
};

TEST_F(ProgramTest, ALaterStartHandsARelativePathToTheRunningInstance)
{
    tree.file("A/b.txt");
    startFirst();
    const Run run = runLater({QStringLiteral("A/b.txt")}, tree.root());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    ASSERT_TRUE(waitUntil([&] {
        first.waitForReadyRead(10);
        return first.peek(1 << 20).contains("[AppDelegate] opened from outside items=1 shown=true");
    }));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A relative HOME, as a script may give, is taken from the folder the program starts in: the
// window shows, and a SIGTERM ends the program.
TEST_F(ProgramTest, AStartWithARelativeHomeShowsItsWindowAndEndsOnSigterm)
{
    tree.folder("person");
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("HOME"), QStringLiteral("person"));
    startFirst({}, environment, tree.root());
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(ProgramTest, ALaterStartWithNothingUsableNamesItAndFails)
{
    startFirst();
    const Run run = runLater({tree.path("missing")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("nothing at")) << run.standardError.constData();
}

TEST_F(ProgramTest, AStaleSocketDoesNotStopTheNextStart)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    tree.folder("C");
    startFirst();
    EXPECT_EQ(runLater({tree.path("C")}).exitCode, 0);
}

TEST_F(ProgramTest, JunkOnTheSocketIsRefusedAndTheProgramGoesOn)
{
    tree.folder("C");
    startFirst();
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(socketPath));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(QByteArrayLiteral("\x00\x00\x00\x0cGET / HTTP/1"));
    ASSERT_TRUE(waitUntil([&] {
        socket.waitForReadyRead(10);
        return socket.bytesAvailable() > 0;
    }));
    EXPECT_EQ(socket.read(1), QByteArrayLiteral("E"));
    EXPECT_EQ(runLater({tree.path("C")}).exitCode, 0);
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndExits2)
{
    QProcessEnvironment environment = programEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const Run run = runLater({}, {}, environment);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError.count('\n'), 1) << run.standardError.constData();
    EXPECT_TRUE(run.standardError.contains("xvfb-run")) << run.standardError.constData();
}

TEST_F(ProgramTest, SigtermQuitsNormallyAndTheWindowStateIsWritten)
{
    startFirst();
    QFile::remove(UserDefaults::defaultPath());
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    QFile defaults(UserDefaults::defaultPath());
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    EXPECT_TRUE(defaults.readAll().contains("windowState"));
    // Gone with the instance: the next start runs on its own.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(socketPath)));
}

TEST_F(ProgramTest, SettingsThatCannotBeWrittenStayAsTheyWere)
{
    {
        UserDefaults seed(UserDefaults::defaultPath());
        seed.setValue("aSettingOfThePerson", QStringList({"/home/one", "/home/two"}));
        ASSERT_TRUE(seed.flush());
    }
    QFile stored(UserDefaults::defaultPath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    const QString folder = QFileInfo(UserDefaults::defaultPath()).absolutePath();
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    limitFileSizeToZero(first);
    first.setProcessEnvironment(programEnvironment());
    first.start(QStringLiteral(VELLUMARCH_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The program saves its settings as it starts: that save either fails or changes the file.
    const auto storedNow = [&] {
        QFile file(UserDefaults::defaultPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray errors;
    ASSERT_TRUE(waitUntil(
        [&] {
            first.waitForReadyRead(10);
            errors += first.readAllStandardError();
            return errors.contains("[UserDefaults] cannot write defaults") || storedNow() != before
                   || first.state() != QProcess::Running;
        },
        90000))
        << errors.constData();
    ASSERT_EQ(first.state(), QProcess::Running) << errors.constData();

    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(20000));
    errors += first.readAllStandardError();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(errors.contains("vellumarch: the settings could not be written")) << errors.constData();
    EXPECT_EQ(storedNow(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
}

// The names of copy and save temporaries in the settings' folder.
QStringList temporariesBesideTheSettings()
{
    QStringList temporaries;
    const QString folder = QFileInfo(UserDefaults::defaultPath()).absolutePath();
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (TemporaryName::isTemporary(QFile::encodeName(name)))
            temporaries << name;
    return temporaries;
}

// The child of the case below: saves a large setting again and again, each save of it a few
// megabytes on the named temporary of a file system that makes no unnamed files, until killed.
// It writes in the home of the case that started it, whose program then starts there.
TEST(ProgramChild, DISABLED_SavesTheSettingsUntilKilled)
{
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(variable, qgetenv(QByteArray("STARTING_") + variable));
    std::printf("filtered=%d\n", int(permissionlessFileSystemInForce()));
    std::fflush(stdout);
    StoredFileWriter::setBeforeNamedTemporary(&PartialFiles::recordTemporaries); // as the program does
    UserDefaults defaults(UserDefaults::defaultPath());
    const QString large(4 * 1024 * 1024, QLatin1Char('s'));
    for (int round = 0;; ++round) {
        defaults.setValue("aLargeSetting", QStringList({large, QString::number(round)}));
        defaults.flush();
    }
}

// A save cut off by a kill where the file system makes no unnamed files leaves its named
// temporary beside the settings; the next start removes it, as it removes a killed copy's.
TEST_F(ProgramTest, TheNextStartRemovesWhatAKilledSaveOfTheSettingsLeft)
{
    QProcess saver;
    actAsPermissionlessFileSystem(saver);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        environment.insert(QStringLiteral("STARTING_") + QLatin1String(variable), qEnvironmentVariable(variable));
    saver.setProcessEnvironment(environment);
    saver.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ProgramChild.DISABLED_SavesTheSettingsUntilKilled", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(saver.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] {
        saver.waitForReadyRead(10);
        return saver.peek(1 << 16).contains("filtered=");
    }));
    if (!saver.peek(1 << 16).contains("filtered=1")) {
        saver.kill();
        saver.waitForFinished(10000);
        GTEST_SKIP() << "this machine cannot filter a child's system calls (seccomp)";
    }
    // Stopped while a temporary is there, then killed: the save is cut off inside.
    const pid_t pid = pid_t(saver.processId());
    bool cutOff = false;
    while (!cutOff && saver.state() == QProcess::Running) {
        ASSERT_TRUE(waitUntil([] { return !temporariesBesideTheSettings().isEmpty(); }));
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        cutOff = !temporariesBesideTheSettings().isEmpty();
        ASSERT_EQ(::kill(pid, cutOff ? SIGKILL : SIGCONT), 0);
    }
    ASSERT_TRUE(saver.waitForFinished(10000));
    ASSERT_TRUE(cutOff);
    ASSERT_FALSE(temporariesBesideTheSettings().isEmpty()) << "the killed save left its temporary";

    startFirst();
    EXPECT_TRUE(waitUntil([] { return temporariesBesideTheSettings().isEmpty(); }))
        << temporariesBesideTheSettings().join(' ').toStdString();
}

} // namespace
