#include "fileops/WorkingItemClaim.h"

#include "fileops/WorkingItemRecords.h"

#include <sys/stat.h>

WorkingItemClaim::WorkingItemClaim(UniqueFd lock, QByteArray recordPath, const WorkingItemRecord &item)
    : m_lock(std::move(lock))
    , m_recordPath(std::move(recordPath))
{
    if (item.isItem()) {
        m_itemPath = item.path;
        m_device = item.device;
        m_inode = item.inode;
    }
}

WorkingItemClaim::~WorkingItemClaim()
{
    if (!isItemStillThere())
        WorkingItemRecords::drop(m_recordPath);
}

bool WorkingItemClaim::isItemStillThere() const
{
    struct stat info;
    return !m_itemPath.isEmpty() && ::lstat(m_itemPath.constData(), &info) == 0 && info.st_dev == m_device
           && info.st_ino == m_inode;
}
