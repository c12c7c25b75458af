#include "support/WriterProcess.h"

#include "fileops/WorkingItemRecords.h"
#include "platform/TemporaryName.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

WriterProcess::WriterProcess()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for a writer process");
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot start a writer process");
    if (m_pid == 0) {
        ::close(ends[1]);
        char byte;
        while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {}
        ::_exit(0);
    }
    ::close(ends[0]);
    m_pipe = ends[1];
    const std::optional<ProcessIdentity> identity = ProcessIdentity::ofRunningProcess(m_pid);
    if (!identity) {
        end();
        throw std::runtime_error("cannot read the writer process's identity");
    }
    m_identity = *identity;
}

WriterProcess::~WriterProcess()
{
    end();
}

void WriterProcess::end()
{
    if (m_pipe >= 0)
        ::close(m_pipe);
    m_pipe = -1;
    if (m_pid > 0)
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
}

QByteArray WriterProcess::recordItem(const QString &path, const ProcessIdentity &writer,
                                     const WorkingItemRecord &contents)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    WorkingItemRecord record;
    const bool described = fd >= 0 && record.describeItem(fd);
    if (fd >= 0)
        ::close(fd);
    if (!described)
        return {};
    record.writer = writer;
    record.path = QFile::encodeName(path);
    record.sourceArchive = contents.sourceArchive;
    record.scratchArchiveName = contents.scratchArchiveName;
    record.scratchFirstMember = contents.scratchFirstMember;
    record.scratchFile = contents.scratchFile;
    record.scratchFileExpected = contents.scratchFileExpected;
    record.copiedFrom = contents.copiedFrom;
    record.copyIsMove = contents.copyIsMove;
    return WorkingItemRecords::write(record);
}

QByteArray WriterProcess::recordTemporaries(const QByteArray &token, const ProcessIdentity &writer)
{
    WorkingItemRecord record;
    record.writer = writer;
    record.temporariesToken = token;
    return WorkingItemRecords::write(record);
}

QByteArray WriterProcess::newToken()
{
    QByteArray bytes(TemporaryName::tokenLength / 2, Qt::Uninitialized);
    QRandomGenerator::global()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

QByteArray WriterProcess::temporaryName(const QByteArray &token)
{
    // The token, then as many digits again: the digits a name gets after its writer's token.
    return ".vellumarch-" + token + newToken() + ".tmp";
}
