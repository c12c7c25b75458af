#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs mounted for one test: another volume, or a disk that fills up. Mounting needs
// privileges (root); when they are missing, isMounted() is false and the test skips with
// message(). Unmounted on destruction. Another file system type can be asked for: "ramfs" is a
// volume without extended attributes or ACLs (and without a size limit).
class ScratchVolume
{
public:
    explicit ScratchVolume(qint64 sizeBytes = 16 * 1024 * 1024, const char *type = "tmpfs");
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    // The mount point, and a path below it.
    QString path() const { return m_dir.path(); }
    QString path(const QString &relative) const { return path() + QLatin1Char('/') + relative; }
    QString message() const { return m_message; }
    // Mounts the volume again read-only; false when that fails.
    bool makeReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_message;
};

#define REQUIRE_SCRATCH_VOLUME(volume)                                                          \
    do {                                                                                        \
        if (!(volume).isMounted())                                                              \
            GTEST_SKIP() << (volume).message().toStdString();                                   \
    } while (0)
