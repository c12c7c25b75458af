#include "platform/VolumeMonitor.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// A small RAM file system mounted under the test's home folder, where the desktop's volume
// monitor shows user mounts. Needs the privilege to mount; the test skips without it.
class HomeMount
{
public:
    HomeMount()
        : m_path(QDir::homePath() + "/Scratch")
    {
        QDir().mkpath(m_path);
        if (::mount("vellumarch-test", QFile::encodeName(m_path).constData(), "ramfs", 0, nullptr) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~HomeMount() { unmount(); }
    void unmount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        m_mounted = false;
    }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString error() const { return m_error; }

private:
    QString m_path;
    bool m_mounted = false;
    QString m_error;
};

bool lists(const QList<VolumeInfo> &volumes, const QString &path)
{
    return std::any_of(volumes.begin(), volumes.end(),
                       [&path](const VolumeInfo &volume) { return volume.url == QUrl::fromLocalFile(path); });
}

TEST(VolumeMonitor, MountAndUnmountUnderTheHomeAreSeenAndTheRootNeverIs)
{
    VolumeMonitor &monitor = VolumeMonitor::shared();
    monitor.startWatching();
    QSignalSpy changes(&monitor, &VolumeMonitor::volumesDidChange);
    for (const VolumeInfo &volume : monitor.mountedVolumes())
        EXPECT_NE(volume.url.toLocalFile(), "/");
    HomeMount mount;
    if (!mount.isMounted())
        GTEST_SKIP() << "mounting is refused here: " << mount.error().toStdString();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(lists(monitor.mountedVolumes(), mount.path())); }, 10000));
    EXPECT_GE(changes.size(), 1);
    const QList<VolumeInfo> volumes = monitor.mountedVolumes();
    const auto volume = std::find_if(volumes.begin(), volumes.end(),
                                     [&mount](const VolumeInfo &v) { return v.url == QUrl::fromLocalFile(mount.path()); });
    ASSERT_NE(volume, volumes.end());
    EXPECT_FALSE(volume->isNetwork);
    EXPECT_EQ(monitor.isEjectable(QFile::encodeName(mount.path())), std::optional<bool>(volume->isEjectable));
    mount.unmount();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!lists(monitor.mountedVolumes(), mount.path())); }, 10000));
    EXPECT_EQ(monitor.isEjectable(QFile::encodeName(mount.path())), std::nullopt);
}

} // namespace
