#pragma once

#include "fileops/FileError.h"

#include <QString>

// Why the own ZIP reader stopped: the archive's structure, an entry it cannot or must not
// write, or the file system. Only the localised description reaches the user (in a failure
// row); description() is for the diagnostic line.
class ArchiveError
{
public:
    enum class Kind {
        none,
        unsupportedCompressionMethod, // method() holds the entry's method
        fileWriteFailed,              // path() names the file that could not be created or written
        invalidZipFile,
        centralDirectoryNotFound,
        decompressionFailed,
        encryptedEntries,             // the reader does not decrypt, and never writes cipher text
        notEnoughSpace,               // byteCount() holds the declared total
        fileSystem,                   // fileError() holds the failed step (a folder, the archive)
        zip64Unsupported,             // the own reader does not extract the ZIP64 format
        symbolicLinkEntries,          // the own reader writes no links, and no link as a file
    };

    ArchiveError() = default;

    static ArchiveError unsupportedCompressionMethod(int method);
    static ArchiveError fileWriteFailed(const QString &path);
    static ArchiveError invalidZipFile();
    static ArchiveError centralDirectoryNotFound();
    static ArchiveError decompressionFailed();
    static ArchiveError encryptedEntries();
    static ArchiveError zip64Unsupported();
    static ArchiveError symbolicLinkEntries();
    static ArchiveError notEnoughSpace(qint64 byteCount);
    static ArchiveError fileSystem(const FileError &error);

    bool isError() const { return m_kind != Kind::none; }
    explicit operator bool() const { return isError(); }
    Kind kind() const { return m_kind; }
    int method() const { return m_method; }
    qint64 byteCount() const { return m_byteCount; }
    QString path() const { return m_path; }
    FileError fileError() const { return m_fileError; }

    QString localizedDescription() const;
    // The case and its payload, for the "Clean extract failed: " line.
    QString description() const;

private:
    explicit ArchiveError(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::none;
    int m_method = 0;
    qint64 m_byteCount = 0;
    QString m_path;
    FileError m_fileError;
};
