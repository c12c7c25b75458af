#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace {

QString g_root;

void makePrivateDir(const QString &path)
{
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), 0700);
}

} // namespace

TestEnvironment::TestEnvironment()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray templ = base + "/vellumarch-test-XXXXXX";
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("cannot create the private test folder");
    m_root = QString::fromLocal8Bit(templ);
    g_root = m_root;

    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (const auto &folder : folders) {
        const QString path = m_root + QLatin1Char('/') + QLatin1String(folder.folder);
        makePrivateDir(path);
        qputenv(folder.variable, QFile::encodeName(path));
    }
    qunsetenv("XDG_DATA_DIRS_OVERRIDE");
}

TestEnvironment::~TestEnvironment()
{
    std::error_code error;
    // Tests may leave read-only folders behind; open them up so removal works.
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_root.toStdString(), std::filesystem::directory_options::skip_permission_denied, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(m_root.toStdString(), error);
    g_root.clear();
}

QString TestEnvironment::root()
{
    return g_root;
}
