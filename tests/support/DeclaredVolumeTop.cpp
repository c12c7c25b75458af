#include "support/DeclaredVolumeTop.h"

#include "platform/FilePath.h"
#include "platform/Trash.h"

#include <QFile>

namespace {

// A mount point as the table writes it: space, tab, newline and backslash as octal escapes.
QByteArray escapedMountPoint(const QByteArray &path)
{
    QByteArray out;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            out += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out;
}

} // namespace

DeclaredVolumeTop::DeclaredVolumeTop(const QString &folder)
{
    QFile system(QStringLiteral("/proc/self/mountinfo"));
    if (!m_tableFolder.isValid() || !system.open(QIODevice::ReadOnly))
        return;
    const QByteArray point = FilePath::resolved(QFile::encodeName(folder));
    const QByteArray table = system.readAll() + "9999 1 0:0 / " + escapedMountPoint(point) + " rw - tmpfs test rw\n";
    const QString path = m_tableFolder.filePath(QStringLiteral("mountinfo"));
    QFile file(path);
    if (point.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(table) != table.size())
        return;
    file.close();
    Trash::setMountTable(QFile::encodeName(path));
    m_declared = true;
}

DeclaredVolumeTop::~DeclaredVolumeTop()
{
    if (m_declared)
        Trash::setMountTable({});
}
