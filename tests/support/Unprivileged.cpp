#include "support/Unprivileged.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

UnprivilegedScope::UnprivilegedScope()
{
    if (::geteuid() == 0)
        m_dropped = ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0;
}

UnprivilegedScope::~UnprivilegedScope()
{
    if (m_dropped && ::setresuid(0, 0, 0) == 0)
        (void)::setresgid(0, 0, 0);
}

void openTraversal(const QString &path)
{
    for (QString folder = path; folder.startsWith(TestEnvironment::root()); folder = QFileInfo(folder).path()) {
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
            ::chmod(QFile::encodeName(folder).constData(), (st.st_mode & 07777) | S_IXOTH);
        if (folder == TestEnvironment::root())
            break;
    }
}
