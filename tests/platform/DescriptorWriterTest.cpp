#include "platform/DescriptorWriter.h"

#include "support/TempTree.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(DescriptorWriterTest, WritesEverythingOrSaysWhyNot)
{
    TempTree tree;
    const QByteArray file = QFile::encodeName(tree.path(QStringLiteral("out")));
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31);
    const int out = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    EXPECT_TRUE(DescriptorWriter::writeAll(out, bytes));
    EXPECT_TRUE(DescriptorWriter::writeAll(out, QByteArray()));
    ::close(out);
    QFile written(tree.path(QStringLiteral("out")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == bytes);

    struct Case
    {
        const char *name;
        const char *path;
        int flags;
        int error;
    };
    const Case cases[] = {
        {"opened for reading", file.constData(), O_RDONLY, EBADF},
        {"a full device", "/dev/full", O_WRONLY, ENOSPC},
    };
    for (const Case &c : cases) {
        const int fd = ::open(c.path, c.flags | O_CLOEXEC);
        if (fd < 0) {
            ADD_FAILURE() << c.name << ": cannot open " << c.path;
            continue;
        }
        errno = 0;
        EXPECT_FALSE(DescriptorWriter::writeAll(fd, bytes)) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
        ::close(fd);
    }
}

} // namespace
