#include "app/GoToFolderResolver.h"

#include "platform/FilePath.h"

#include <QFile>
#include <pwd.h>

namespace {

QByteArray expandTilde(const QString &text, const QString &home)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString user = text.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : text.mid(slash);
    const QString userHome = user.isEmpty() ? home : GoToFolderResolver::homeOfUser(user);
    if (userHome.isEmpty())
        return QFile::encodeName(text); // an unknown user: the text is taken as it stands
    return QFile::encodeName(userHome + rest);
}

} // namespace

QString GoToFolderResolver::homeOfUser(const QString &name)
{
    const passwd *entry = ::getpwnam(QFile::encodeName(name).constData());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

QUrl GoToFolderResolver::resolve(const QString &text, const QUrl &baseFolder, const QString &home)
{
    QByteArray path;
    const QUrl typed(text, QUrl::StrictMode);
    if (typed.isValid() && typed.scheme() == QLatin1String("file"))
        path = FilePath::fromUrl(typed);
    else if (text.startsWith(QLatin1Char('/')))
        path = QFile::encodeName(text);
    else if (text.startsWith(QLatin1Char('~')))
        path = expandTilde(text, home);
    else
        path = FilePath::join(FilePath::fromUrl(baseFolder), QFile::encodeName(text));
    return FilePath::toUrl(FilePath::standardized(path));
}
