#include "support/TaggedFilesFixture.h"

#include "platform/UserDefaults.h"
#include "tags/TagAttribute.h"
#include "tags/TagManager.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

void TaggedFilesFixture::SetUp()
{
    const QByteArray probe = QFile::encodeName(tree.file(QStringLiteral(".probe")));
    if (::setxattr(probe.constData(), "user.vellumarch.probe", "1", 1, 0) != 0) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no user extended attributes";
        FAIL() << "setxattr failed: " << std::strerror(errno);
    }
    UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
}

QUrl TaggedFilesFixture::tagged(const QString &name, const QStringList &tags)
{
    const QString path = tree.file(name, "x");
    if (!tags.isEmpty()) {
        EXPECT_EQ(TagAttribute::write(QFile::encodeName(path), tags), 0);
    }
    return QUrl::fromLocalFile(path);
}

QStringList TaggedFilesFixture::tagsOf(const QUrl &url)
{
    return TagManager::shared().tagNames(url);
}
