#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs mounted for one test: another volume, or a disk that fills up. Mounting needs
// privileges; when they are missing, isMounted() is false and the test skips with message().
class ScratchVolume
{
public:
    explicit ScratchVolume(qint64 sizeBytes);
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString message() const { return m_message; }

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
