#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <unistd.h>

TempTree::TempTree()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempTree::path(const QString &relative) const
{
    return relative.isEmpty() ? root() : root() + QLatin1Char('/') + relative;
}

QString TempTree::file(const QString &relative, const QByteArray &contents, const QDateTime &modified)
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
        throw std::runtime_error("cannot write a test file");
    // Buffered data written at close would move the time again: flush first.
    if (!f.flush() || (modified.isValid() && !f.setFileTime(modified, QFileDevice::FileModificationTime)))
        throw std::runtime_error("cannot finish a test file");
    f.close();
    return full;
}

QString TempTree::folder(const QString &relative)
{
    const QString full = path(relative);
    QDir().mkpath(full);
    return full;
}

QString TempTree::symlink(const QString &relative, const QString &target)
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(full).constData()) != 0)
        throw std::runtime_error("cannot create a test link");
    return full;
}

bool TempTree::exists(const QString &relative) const
{
    return QFileInfo(path(relative)).exists() || QFileInfo(path(relative)).isSymLink();
}

QByteArray TempTree::read(const QString &relative) const
{
    QFile f(path(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
