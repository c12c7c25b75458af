#include "fileops/FileError.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QFileInfo>
#include <cstring>

namespace {

QString nameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

FileError FileError::system(int errorNumber, const QString &path)
{
    return FileError(Kind::system, errorNumber, path);
}

FileError FileError::system(int errorNumber, const QByteArray &path)
{
    return system(errorNumber, FilePath::displayText(path));
}

FileError FileError::noSuchFile(const QByteArray &path)
{
    return noSuchFile(FilePath::displayText(path));
}

FileError FileError::specialFile(const QByteArray &path)
{
    return specialFile(FilePath::displayText(path));
}

FileError FileError::changed(const QByteArray &path)
{
    return changed(FilePath::displayText(path));
}

FileError FileError::intoItself(const QByteArray &path)
{
    return intoItself(FilePath::displayText(path));
}

FileError FileError::notInTrash(const QByteArray &path)
{
    return notInTrash(FilePath::displayText(path));
}

FileError FileError::notTheItemPutBack(const QByteArray &path)
{
    return notTheItemPutBack(FilePath::displayText(path));
}

FileError FileError::outsideTrash(const QByteArray &path)
{
    return outsideTrash(FilePath::displayText(path));
}

FileError FileError::alreadyInTrash(const QByteArray &path)
{
    return alreadyInTrash(FilePath::displayText(path));
}

FileError FileError::cancelled()
{
    return FileError(Kind::cancelled, 0, {});
}

FileError FileError::noSuchFile(const QString &path)
{
    return FileError(Kind::noSuchFile, ENOENT, path);
}

FileError FileError::specialFile(const QString &path)
{
    return FileError(Kind::specialFile, 0, path);
}

FileError FileError::changed(const QString &path)
{
    return FileError(Kind::changed, 0, path);
}

FileError FileError::intoItself(const QString &path)
{
    return FileError(Kind::intoItself, 0, path);
}

FileError FileError::notInTrash(const QString &path)
{
    return FileError(Kind::notInTrash, ENOENT, path);
}

FileError FileError::notTheItemPutBack(const QString &path)
{
    return FileError(Kind::notTheItemPutBack, EEXIST, path);
}

FileError FileError::outsideTrash(const QString &path)
{
    return FileError(Kind::outsideTrash, EPERM, path);
}

FileError FileError::alreadyInTrash(const QString &path)
{
    return FileError(Kind::alreadyInTrash, EPERM, path);
}

FileError FileError::relocated(const QString &from, const QString &to) const
{
    if (m_path == from)
        return FileError(m_kind, m_code, to);
    if (m_path.startsWith(from + QLatin1Char('/')))
        return FileError(m_kind, m_code, to + m_path.mid(from.size()));
    return *this;
}

FileError FileError::relocated(const QByteArray &from, const QByteArray &to) const
{
    return relocated(FilePath::displayText(from), FilePath::displayText(to));
}

QString FileError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::none:
        return {};
    case Kind::system:
        return L10n::format(QStringLiteral("fileOp.error.systemFormat"),
                            {nameOf(m_path), QString::fromLocal8Bit(std::strerror(m_code))});
    case Kind::cancelled:
        return L10n::text(QStringLiteral("fileOp.error.cancelled"));
    case Kind::noSuchFile:
        return L10n::format(QStringLiteral("fileOp.error.noSuchFileFormat"), {nameOf(m_path)});
    case Kind::specialFile:
        return L10n::format(QStringLiteral("fileOp.error.specialFileFormat"), {nameOf(m_path)});
    case Kind::changed:
        return L10n::format(QStringLiteral("fileOp.error.changedFormat"), {nameOf(m_path)});
    case Kind::intoItself:
        return L10n::format(QStringLiteral("fileOp.error.intoItselfFormat"), {nameOf(m_path)});
    case Kind::notInTrash:
        return L10n::format(QStringLiteral("fileOp.error.notInTrashFormat"), {nameOf(m_path)});
    case Kind::notTheItemPutBack:
        return L10n::format(QStringLiteral("fileOp.error.notTheItemPutBackFormat"), {nameOf(m_path)});
    case Kind::outsideTrash:
        return L10n::format(QStringLiteral("fileOp.error.outsideTrashFormat"), {nameOf(m_path)});
    case Kind::alreadyInTrash:
        return L10n::format(QStringLiteral("fileOp.error.alreadyInTrashFormat"), {nameOf(m_path)});
    }
    return {};
}

QString FileError::description() const
{
    // Diagnostics carry the kind and code, never file contents; the name is what the user sees
    // in the failure row as well.
    static const char *const kindNames[] = {"none", "system", "cancelled", "noSuchFile",
                                            "specialFile", "changed", "intoItself", "notInTrash",
                                            "notTheItemPutBack", "outsideTrash", "alreadyInTrash"};
    return QStringLiteral("%1 (%2, code %3)")
        .arg(localizedDescription(), QLatin1String(kindNames[int(m_kind)]))
        .arg(m_code);
}
