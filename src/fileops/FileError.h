#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one file-system step of a copy, move, merge or removal: none (success), a
// system error (errno) at a path, or one of the refusals this code makes itself.
class FileError
{
public:
    enum class Kind {
        none,
        system,       // errno in code()
        cancelled,    // the user cancelled the operation
        noSuchFile,   // the source is gone
        specialFile,  // sockets, FIFOs and devices are never copied
        changed,      // the source was replaced or changed while it was being copied
        intoItself,   // a folder cannot be copied or moved into itself or a descendant
        notInTrash,   // the item an undo or redo brings back is no longer in the Trash
        notTheItemPutBack, // another item took the place of the one an undo put back
        outsideTrash, // a permanent delete is refused for an item that does not lie in the Trash
        alreadyInTrash, // a move to the Trash is refused for an item that lies in a Trash already
    };

    FileError() = default;

    static FileError system(int errorNumber, const QString &path);
    static FileError cancelled();
    static FileError noSuchFile(const QString &path);
    static FileError specialFile(const QString &path);
    static FileError changed(const QString &path);
    static FileError intoItself(const QString &path);
    static FileError notInTrash(const QString &path);
    static FileError notTheItemPutBack(const QString &path);
    static FileError outsideTrash(const QString &path);
    static FileError alreadyInTrash(const QString &path);
    // The same for a path in bytes (kept as display text: the path is for messages only).
    static FileError system(int errorNumber, const QByteArray &path);
    static FileError noSuchFile(const QByteArray &path);
    static FileError specialFile(const QByteArray &path);
    static FileError changed(const QByteArray &path);
    static FileError intoItself(const QByteArray &path);
    static FileError notInTrash(const QByteArray &path);
    static FileError notTheItemPutBack(const QByteArray &path);
    static FileError outsideTrash(const QByteArray &path);
    static FileError alreadyInTrash(const QByteArray &path);

    // The same error with a path at or below from taken to the same place at or below to: for an
    // item that was being written under a temporary name.
    FileError relocated(const QString &from, const QString &to) const;
    FileError relocated(const QByteArray &from, const QByteArray &to) const;

    bool isError() const { return m_kind != Kind::none; }
    explicit operator bool() const { return isError(); }
    bool isCancelled() const { return m_kind == Kind::cancelled; }
    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    QString path() const { return m_path; }

    // The text shown to the user in failure rows (localised where the text is ours).
    QString localizedDescription() const;
    // The full form for diagnostics: kind, code and the description.
    QString description() const;

private:
    FileError(Kind kind, int code, const QString &path) : m_kind(kind), m_code(code), m_path(path) {}

    Kind m_kind = Kind::none;
    int m_code = 0;
    QString m_path;
};
