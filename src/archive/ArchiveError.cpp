#include "archive/ArchiveError.h"

#include "platform/ByteCountText.h"
#include "platform/L10n.h"

ArchiveError ArchiveError::unsupportedCompressionMethod(int method)
{
    ArchiveError error(Kind::unsupportedCompressionMethod);
    error.m_method = method;
    return error;
}

ArchiveError ArchiveError::fileWriteFailed(const QString &path)
{
    ArchiveError error(Kind::fileWriteFailed);
    error.m_path = path;
    return error;
}

ArchiveError ArchiveError::invalidZipFile()
{
    return ArchiveError(Kind::invalidZipFile);
}

ArchiveError ArchiveError::centralDirectoryNotFound()
{
    return ArchiveError(Kind::centralDirectoryNotFound);
}

ArchiveError ArchiveError::decompressionFailed()
{
    return ArchiveError(Kind::decompressionFailed);
}

ArchiveError ArchiveError::encryptedEntries()
{
    return ArchiveError(Kind::encryptedEntries);
}

ArchiveError ArchiveError::zip64Unsupported()
{
    return ArchiveError(Kind::zip64Unsupported);
}

ArchiveError ArchiveError::symbolicLinkEntries()
{
    return ArchiveError(Kind::symbolicLinkEntries);
}

ArchiveError ArchiveError::notEnoughSpace(qint64 byteCount)
{
    ArchiveError error(Kind::notEnoughSpace);
    error.m_byteCount = byteCount;
    return error;
}

ArchiveError ArchiveError::fileSystem(const FileError &fileError)
{
    ArchiveError error(Kind::fileSystem);
    error.m_fileError = fileError;
    return error;
}

QString ArchiveError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::none:
        return {};
    case Kind::unsupportedCompressionMethod:
        return L10n::format(QStringLiteral("archive.error.unsupportedMethodFormat"), {QString::number(m_method)});
    case Kind::fileWriteFailed:
        return L10n::format(QStringLiteral("archive.error.writeFailedFormat"), {m_path});
    case Kind::invalidZipFile:
        return L10n::text(QStringLiteral("archive.error.invalidZip"));
    case Kind::centralDirectoryNotFound:
        return L10n::text(QStringLiteral("archive.error.centralDirectoryMissing"));
    case Kind::decompressionFailed:
        return L10n::text(QStringLiteral("archive.error.extractFailed"));
    case Kind::encryptedEntries:
        return L10n::text(QStringLiteral("archive.error.encryptedEntries"));
    case Kind::notEnoughSpace:
        return L10n::format(QStringLiteral("archive.error.notEnoughSpaceFormat"),
                            {ByteCountText::file(m_byteCount)});
    case Kind::fileSystem:
        return m_fileError.localizedDescription();
    case Kind::zip64Unsupported:
        return L10n::text(QStringLiteral("archive.error.zip64Unsupported"));
    case Kind::symbolicLinkEntries:
        return L10n::text(QStringLiteral("archive.error.symbolicLinkEntries"));
    }
    return {};
}

QString ArchiveError::description() const
{
    switch (m_kind) {
    case Kind::none:
        return QStringLiteral("none");
    case Kind::unsupportedCompressionMethod:
        return QStringLiteral("unsupportedCompressionMethod(%1)").arg(m_method);
    case Kind::fileWriteFailed:
        return QStringLiteral("fileWriteFailed");
    case Kind::invalidZipFile:
        return QStringLiteral("invalidZipFile");
    case Kind::centralDirectoryNotFound:
        return QStringLiteral("centralDirectoryNotFound");
    case Kind::decompressionFailed:
        return QStringLiteral("decompressionFailed");
    case Kind::encryptedEntries:
        return QStringLiteral("encryptedEntries");
    case Kind::notEnoughSpace:
        return QStringLiteral("notEnoughSpace(%1)").arg(m_byteCount);
    case Kind::fileSystem:
        // The error's own text names the item, which comes from the archive: only the code.
        return QStringLiteral("fileSystem(kind %1, code %2)").arg(int(m_fileError.kind())).arg(m_fileError.code());
    case Kind::zip64Unsupported:
        return QStringLiteral("zip64Unsupported");
    case Kind::symbolicLinkEntries:
        return QStringLiteral("symbolicLinkEntries");
    }
    return {};
}
