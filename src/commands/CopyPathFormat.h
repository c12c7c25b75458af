#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The notations of Copy Path, by the number a menu entry carries.
enum class CopyPathFormat { posix = 0, hfs = 1, windows = 2, shell = 3, url = 4 };

// Writes paths in one notation: the POSIX path; the classic colon form that starts with the
// volume's name; backslashes; one word for a POSIX shell; a file URL (percent-encoded from the
// path's bytes, so names that are not UTF-8 survive; a trailing "/" for existing folders).
class CopyPathFormatter
{
public:
    // What the colon form needs to know of the volumes.
    struct Volumes
    {
        // The label of the volume that holds the path; empty when it has none.
        std::function<QString(const QByteArray &path)> volumeName;
        // Mount points of the mounted volumes, "/" not among them.
        std::function<QList<QByteArray>()> mountPoints;
    };

    static Volumes systemVolumes();
    static const QList<CopyPathFormat> &allFormats();
    // The format of a menu entry's number; none outside 0 to 4.
    static std::optional<CopyPathFormat> fromTag(int tag);
    static QString titleKey(CopyPathFormat format);

    static QString formattedPath(const QByteArray &path, CopyPathFormat format, const Volumes &volumes);
    // One path a line, in the given order, without a final line feed.
    static QString formattedPaths(const QList<QByteArray> &paths, CopyPathFormat format, const Volumes &volumes);

private:
    static QString hfsPath(const QByteArray &path, const Volumes &volumes);
    static QString fileURL(const QByteArray &path);
};
