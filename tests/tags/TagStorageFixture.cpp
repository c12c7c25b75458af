#include "TagStorageFixture.h"

#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "support/EventLoop.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>

void TagStorageFixture::SetUp()
{
    forgetSharedState();
    generationAtSetUp = TagManager::shared().tagCacheGeneration();
    const QByteArray probe = QFile::encodeName(tree.file(QStringLiteral(".probe")));
    if (::setxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) != 0) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
        FAIL() << "setxattr failed: " << std::strerror(errno);
    }
}

void TagStorageFixture::TearDown()
{
    // A case may end before its edits report back; they finish here, and the failure sink it set
    // (which holds the case) goes with it.
    waitUntil([] { return FileOperationProgressTracker::shared().activeOperations().value().isEmpty(); });
    drainEvents();
    TagManager::shared().setFailureSink({});
    forgetSharedState();
}

void TagStorageFixture::forgetSharedState()
{
    UserDefaults::shared().remove(TagManager::recentTagNamesDefaultsKey);
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    tracker.clearErrors();
    // Far enough ahead that every failure-free result has aged out of the history.
    tracker.pruneHistory(QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

quint64 TagStorageFixture::writesSinceSetUp() const
{
    return TagManager::shared().tagCacheGeneration() - generationAtSetUp;
}

QString TagStorageFixture::newFile(const QString &name)
{
    return tree.file(name, "contents");
}

std::optional<QByteArray> TagStorageFixture::rawAttribute(const QString &path)
{
    const QByteArray name = TagAttribute::name.toUtf8();
    char buffer[65536];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name.constData(), buffer,
                                    sizeof buffer);
    if (size < 0)
        return std::nullopt;
    return QByteArray(buffer, qsizetype(size));
}

void TagStorageFixture::setRawAttribute(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = TagAttribute::name.toUtf8();
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), name.constData(), bytes.constData(),
                         size_t(bytes.size()), 0),
              0);
}

void TagStorageFixture::setEntries(const QString &path, const QStringList &entries)
{
    const auto bytes = TagAttribute::encode(entries);
    ASSERT_TRUE(bytes.has_value());
    setRawAttribute(path, *bytes);
}

std::optional<QStringList> TagStorageFixture::storedEntries(const QString &path)
{
    const auto bytes = rawAttribute(path);
    if (!bytes)
        return std::nullopt;
    return TagAttribute::decode(*bytes);
}
