#include "TagStorageFixture.h"

#include "tags/TagAttribute.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>

void TagStorageFixture::SetUp()
{
    const QByteArray probe = QFile::encodeName(tree.file(QStringLiteral(".probe")));
    if (::setxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) != 0) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
        FAIL() << "setxattr failed: " << std::strerror(errno);
    }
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
