#include "fileops/WorkingItemClaim.h"

#include "fileops/WorkingItemRecords.h"

#include <sys/stat.h>

WorkingItemClaim::WorkingItemClaim(UniqueFd lock, QByteArray recordPath, const WorkingItemRecord &item)
    : m_lock(std::move(lock))
    , m_recordPath(std::move(recordPath))
    , m_record(item)
{
}

WorkingItemClaim::~WorkingItemClaim()
{
    if (!isItemStillThere())
        WorkingItemRecords::drop(m_recordPath);
}

bool WorkingItemClaim::dropRecord()
{
    if (!WorkingItemRecords::drop(m_recordPath))
        return false;
    m_recordPath.clear();
    return true;
}

bool WorkingItemClaim::recordScratchFile(const WorkingItemRecord::FileIdentity &file)
{
    if (m_recordPath.isEmpty() || !m_record.isItem() || m_record.scratchFirstMember.isEmpty())
        return false;
    WorkingItemRecord record = m_record;
    record.scratchFile = file;
    if (!WorkingItemRecords::rewrite(m_recordPath, record))
        return false;
    m_record = std::move(record);
    return true;
}

bool WorkingItemClaim::isItemStillThere() const
{
    struct stat info;
    return m_record.isItem() && !m_record.path.isEmpty() && ::lstat(m_record.path.constData(), &info) == 0
           && info.st_dev == m_record.device && info.st_ino == m_record.inode;
}
