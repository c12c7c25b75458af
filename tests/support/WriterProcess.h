#pragma once

#include "fileops/WorkingItemRecord.h"
#include "platform/ProcessIdentity.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// A real process of this machine, to be named as the writer of an item: it runs until end()
// (or the object's destruction) and is then gone, reaped, its id free again.
class WriterProcess
{
public:
    WriterProcess();
    ~WriterProcess();
    WriterProcess(const WriterProcess &) = delete;
    WriterProcess &operator=(const WriterProcess &) = delete;

    // The identity read while it ran.
    const ProcessIdentity &identity() const { return m_identity; }
    void end();

    // Records the item at path, or the copy temporaries that carry token, as writer's, as the
    // program records what it makes: the record file's path, empty when it could not be written.
    // contents: what of a folder the record proves ours, as WorkingItemRecord has it.
    static QByteArray recordItem(const QString &path, const ProcessIdentity &writer,
                                 const WorkingItemRecord &contents = {});
    static QByteArray recordTemporaries(const QByteArray &token, const ProcessIdentity &writer);
    // A copy temporary's name as the process with token makes it.
    static QByteArray temporaryName(const QByteArray &token);
    static QByteArray newToken();

private:
    pid_t m_pid = -1;
    int m_pipe = -1; // the child reads until this end is closed
    ProcessIdentity m_identity;
};
