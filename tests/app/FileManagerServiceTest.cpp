#include "app/FileManagerService.h"

#include "platform/FilePath.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"
#include "support/TempTree.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <gtest/gtest.h>

namespace {

class FileManagerServiceTest : public testing::Test
{
protected:
    PrivateBus bus;
    TempTree tree;
    QList<QList<QUrl>> shown;
    QList<QList<QUrl>> opened;
    QList<QList<QUrl>> described;
    FileManagerService service{{record(shown), record(opened), record(described)}};

    FileManagerService::Show record(QList<QList<QUrl>> &into)
    {
        return [&into](const QList<QUrl> &urls) {
            into.append(urls);
            return true;
        };
    }

    QDBusMessage call(const QString &method, const QStringList &uris)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(FileManagerService::serviceName), QString::fromLatin1(FileManagerService::objectPath),
            QString::fromLatin1(FileManagerService::serviceName), method);
        message << uris << QString();
        QDBusPendingCall pending = bus.connect(QStringLiteral("caller")).asyncCall(message);
        EXPECT_TRUE(waitUntil([&] { return pending.isFinished(); }));
        return pending.reply();
    }
};

TEST_F(FileManagerServiceTest, ShowsItemsAndFoldersOfOtherPrograms)
{
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not available";
    ASSERT_TRUE(service.registerOnBus(bus.connect(QStringLiteral("service"))));
    const QUrl file = FilePath::toUrl(QFile::encodeName(tree.file("a.txt")));
    EXPECT_EQ(call(QStringLiteral("ShowItems"), {QString::fromLatin1(file.toEncoded())}).type(),
              QDBusMessage::ReplyMessage);
    const QUrl folder = FilePath::toUrl(QFile::encodeName(tree.folder("Photos")));
    EXPECT_EQ(call(QStringLiteral("ShowFolders"), {QString::fromLatin1(folder.toEncoded())}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(call(QStringLiteral("ShowItemProperties"), {QString::fromLatin1(file.toEncoded())}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(shown, QList<QList<QUrl>>{{file}});
    EXPECT_EQ(opened, QList<QList<QUrl>>{{folder}});
    EXPECT_EQ(described, QList<QList<QUrl>>{{file}});
}

TEST_F(FileManagerServiceTest, NothingUsableIsAnsweredWithAnError)
{
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not available";
    ASSERT_TRUE(service.registerOnBus(bus.connect(QStringLiteral("service"))));
    const QDBusMessage reply = call(QStringLiteral("ShowItems"), {QStringLiteral("https://example.com/x"),
                                                                  QStringLiteral("not a uri")});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(FileManagerServiceTest, TheNameIsTakenOnlyWhenFree)
{
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon is not available";
    FileManagerService other({});
    ASSERT_TRUE(other.registerOnBus(bus.connect(QStringLiteral("desktop"))));
    EXPECT_FALSE(service.registerOnBus(bus.connect(QStringLiteral("service"))));
}

} // namespace
