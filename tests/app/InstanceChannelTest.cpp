#include "app/InstanceChannel.h"

#include "platform/FilePath.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QLocalSocket>
#include <QtConcurrent>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

HandOverOutcome handOverInBackground(const QByteArray &path, const InstanceRequest &request)
{
    QFuture<HandOverOutcome> future =
        QtConcurrent::run([path, request] { return handOverToRunningInstance(path, request, 10000); });
    EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }));
    return future.result();
}

// A socket file nobody listens on, as a crashed instance leaves it.
void leaveStaleSocket(const QByteArray &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

// The runtime folder is the process's: cases that point it elsewhere, or take it away, put back
// the private one the test program made, or every later case would find no socket folder.
class InstanceChannelTest : public testing::Test
{
protected:
    ~InstanceChannelTest() override { qputenv("XDG_RUNTIME_DIR", runtimeFolder); }

    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
};

TEST_F(InstanceChannelTest, TheSocketFolderIsAPrivateFolderOfOurs)
{
    const std::optional<QByteArray> folder = instanceSocketFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->startsWith(qgetenv("XDG_RUNTIME_DIR") + '/'));
    struct stat info {};
    ASSERT_EQ(::lstat(folder->constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(instanceSocketFolder(), folder); // an existing private folder is taken again
}

TEST_F(InstanceChannelTest, AFolderOthersCanEnterOrALinkIsRefused)
{
    TempTree tree;
    const QByteArray runtime = QFile::encodeName(tree.folder("runtime"));
    qputenv("XDG_RUNTIME_DIR", runtime);
    const QByteArray folder = runtime + "/com.vellumarch.Vellumarch";

    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    QString error;
    EXPECT_FALSE(instanceSocketFolder(&error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_EQ(::rmdir(folder.constData()), 0);
    const QByteArray elsewhere = QFile::encodeName(tree.folder("elsewhere"));
    ::chmod(elsewhere.constData(), 0700);
    ASSERT_EQ(::symlink(elsewhere.constData(), folder.constData()), 0);
    EXPECT_FALSE(instanceSocketFolder());
}

TEST_F(InstanceChannelTest, WithoutARuntimeFolderAPrivateFolderInTheCacheIsUsed)
{
    qunsetenv("XDG_RUNTIME_DIR");
    const std::optional<QByteArray> folder = instanceSocketFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->endsWith("/Vellumarch/runtime"));
    struct stat info {};
    ASSERT_EQ(::lstat(folder->constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

class InstanceServerTest : public testing::Test
{
protected:
    QByteArray path = instanceSocketPath(*instanceSocketFolder());
    QList<InstanceRequest> received;
    bool answer = true;
    InstanceServer server{[this](const InstanceRequest &request) {
        received.append(request);
        return answer;
    }};
};

TEST_F(InstanceServerTest, AHandOverArrivesAndIsAnswered)
{
    EXPECT_EQ(handOverToRunningInstance(path, {}, 1000), HandOverOutcome::noRunningInstance);
    ASSERT_TRUE(server.listen(path));
    const InstanceRequest request{"tok", {FilePath::toUrl("/tmp/x")}};
    EXPECT_EQ(handOverInBackground(path, request), HandOverOutcome::shown);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first(), request);
    answer = false;
    EXPECT_EQ(handOverInBackground(path, request), HandOverOutcome::nothingUsable);
}

TEST_F(InstanceServerTest, AStaleSocketIsReplaced)
{
    leaveStaleSocket(path);
    EXPECT_EQ(handOverToRunningInstance(path, {}, 1000), HandOverOutcome::noRunningInstance);
    ASSERT_TRUE(server.listen(path));
    EXPECT_EQ(handOverInBackground(path, {}), HandOverOutcome::shown);
}

TEST_F(InstanceServerTest, JunkIsRefusedAndTheServerGoesOn)
{
    ASSERT_TRUE(server.listen(path));
    const QByteArray junk[] = {
        QByteArrayLiteral("\x00\x00\x00\x10hello, anyone?!!"),
        QByteArrayLiteral("\x7f\xff\xff\xff"), // a length beyond the bound
        InstanceRequest{{}, {FilePath::toUrl("/a")}}.encode() + "more", // longer than it says
    };
    for (const QByteArray &message : junk) {
        QLocalSocket socket;
        socket.connectToServer(QFile::decodeName(path));
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(message);
        ASSERT_TRUE(waitUntil([&] {
            socket.waitForReadyRead(10);
            return socket.bytesAvailable() > 0 || socket.state() == QLocalSocket::UnconnectedState;
        }));
        EXPECT_EQ(socket.read(1), QByteArray(1, char(InstanceReply::refused)));
    }
    EXPECT_EQ(server.refusedCount(), 3);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(handOverInBackground(path, {}), HandOverOutcome::shown);
}

} // namespace
