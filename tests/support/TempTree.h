#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that tests fill with files, folders and links; removed afterwards.
class TempTree
{
public:
    TempTree();

    QString root() const { return m_dir.path(); }
    // Absolute path of a path relative to the root.
    QString path(const QString &relative) const;

    // Each creates missing parent folders and returns the absolute path.
    QString file(const QString &relative, const QByteArray &contents = {},
                 const QDateTime &modified = {});
    QString folder(const QString &relative);
    QString symlink(const QString &relative, const QString &target);

    bool exists(const QString &relative) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};
