#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The files copies are writing without a name yet (unnamed O_TMPFILE files, linked into place
// only when complete), so that progress can still measure the bytes written so far. Shared by
// every copy of the process; thread-safe.
class InFlightFiles
{
public:
    // Publishes fd as the file that will become finalPath, until the object is destroyed, which
    // must happen before fd is closed. A path published twice keeps the later file.
    class Publication
    {
    public:
        Publication() = default;
        Publication(const QByteArray &finalPath, int fd);
        ~Publication();
        Publication(const Publication &) = delete;
        Publication &operator=(const Publication &) = delete;
        void end();

    private:
        QByteArray m_path;
        int m_fd = -1;
    };

    // The size written so far of the unnamed file that will become finalPath; none when there
    // is no such file.
    static std::optional<qint64> sizeOf(const QByteArray &finalPath);
    // The summed sizes of the unnamed files that will land inside folder (at any depth).
    static qint64 sizeInside(const QByteArray &folder);
};
