#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <mutex>

// The run state of one zip run: it collects everything the tool writes and reports each listed
// member the tool says it added, once, with its size from the table made before the start.
//
// Output is bytes and is split into lines on bytes, so a name that is not UTF-8 is still
// recognised and a character cut between two chunks is never lost; the collected text is
// decoded only when it is read.
//
// The tool prints a progress line's start ("  adding: NAME") as it begins a member and the
// line's end only once the member is written, which for a large file is long after: each
// progress line's start is told on its own (onMemberStarted), as soon as it has arrived, and
// before the member of that line is reported.
//
// Threads: feed() and collectedText() may run on different threads; a mutex guards the state,
// and the callbacks run with it held, so they must be short.
class ZipOutputReader
{
public:
    using MemberAdded = std::function<void(const QByteArray &member, qint64 byteCount)>;
    using MemberStarted = std::function<void()>;

    ZipOutputReader(QHash<QByteArray, qint64> sizes, MemberAdded onMemberAdded, MemberStarted onMemberStarted = {});

    void feed(const QByteArray &chunk);
    // Everything fed so far, decoded as UTF-8 (bytes that are not UTF-8 become U+FFFD).
    QString collectedText() const;

    // The member a progress line of the tool names ("  adding: NAME (deflated 12%)"), or none.
    static QByteArray memberPathFromZipOutputLine(const QByteArray &line);

private:
    void handleLine(const QByteArray &line);
    // Tells the start of the line begun so far once it shows a progress line's start.
    void noticeStart(const QByteArray &lineSoFar);

    const QHash<QByteArray, qint64> m_sizes;
    const MemberAdded m_onMemberAdded;
    const MemberStarted m_onMemberStarted;
    mutable std::mutex m_mutex;
    QByteArray m_collected;
    QByteArray m_pendingLine;
    bool m_pendingLineStartTold = false;
    QSet<QByteArray> m_reported;
};
