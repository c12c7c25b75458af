#pragma once

#include <QString>

// A small tmpfs mounted in the test's private folder: a second volume for tests that cross
// volumes. Mounting needs root (or CAP_SYS_ADMIN); when it is not allowed, isMounted() is false
// and skipReason() tells why, so the test can skip. Unmounted on destruction.
class ScratchVolume
{
public:
    explicit ScratchVolume(const QString &name = QStringLiteral("volume"));
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    // The mount point.
    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

private:
    QString m_root;
    bool m_mounted = false;
    QString m_skipReason;
};
