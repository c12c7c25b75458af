#pragma once

#include <QString>

// A named pipe (FIFO) made for one test, with nobody writing to it: a reader that opens it
// without care waits forever. On destruction (or release()) the pipe's write end is opened
// and closed once, which frees such a reader, so that a test that catches the fault fails
// instead of hanging.
class NamedPipe
{
public:
    explicit NamedPipe(const QString &path);
    ~NamedPipe();
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool isMade() const { return m_made; }
    QString path() const { return m_path; }
    // Frees readers that are stuck on the pipe now; true when one was.
    bool release() const;

private:
    QString m_path;
    bool m_made = false;
};
