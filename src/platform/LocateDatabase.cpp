#include "platform/LocateDatabase.h"

#include "platform/Log.h"

#include <QFileInfo>
#include <QProcess>

namespace {

bool isHiddenPath(const QByteArray &path)
{
    return path.contains("/.");
}

QByteArray lastComponent(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Passes each complete NUL-terminated path of buffer to sink and keeps the unfinished rest.
// Returns false when sink asked to stop.
bool drainPaths(QByteArray &buffer, const TextMatcher &matcher, const LocateDatabase::Sink &sink)
{
    qsizetype start = 0;
    for (qsizetype end; (end = buffer.indexOf('\0', start)) >= 0; start = end + 1) {
        const QByteArray path = buffer.mid(start, end - start);
        if (path.isEmpty() || isHiddenPath(path) || !matcher.matchesName(lastComponent(path)))
            continue;
        if (!sink(path)) {
            buffer.clear();
            return false;
        }
    }
    buffer.remove(0, start);
    return true;
}

} // namespace

bool LocateDatabase::isAvailable() const
{
    return QFileInfo::exists(m_path) && QFileInfo(program()).isExecutable();
}

QString LocateDatabase::literalPattern(const QString &text)
{
    QString pattern;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('?')
            || c == QLatin1Char('[') || c == QLatin1Char(']'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

bool LocateDatabase::findNames(const QString &text, const TextMatcher &matcher,
                                              const CancelToken &cancel, const Sink &sink) const
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // The text goes in as one argument after "--": it can never become an option.
    process.start(program(), {QStringLiteral("--database"), m_path, QStringLiteral("--ignore-case"),
                              QStringLiteral("--basename"), QStringLiteral("--null"),
                              QStringLiteral("--existing"), QStringLiteral("--"), literalPattern(text)});
    if (!process.waitForStarted()) {
        Log::write(QStringLiteral("MetadataQuery"), QStringLiteral("plocate did not start"));
        return false;
    }
    QByteArray buffer;
    bool wanted = true;
    while (wanted && !cancel.isCancelled()) {
        const bool more = process.waitForReadyRead(100);
        buffer += process.readAllStandardOutput();
        wanted = drainPaths(buffer, matcher, sink);
        if (!more && process.state() == QProcess::NotRunning)
            break;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return true;
    }
    buffer += process.readAllStandardOutput();
    if (wanted)
        drainPaths(buffer, matcher, sink);
    // plocate exits with 1 both for "no match" and for errors; only errors write a message.
    const bool failed = process.exitStatus() != QProcess::NormalExit
                        || (process.exitCode() != 0 && !process.readAllStandardError().trimmed().isEmpty());
    if (failed) {
        Log::warning(QStringLiteral("MetadataQuery"), QStringLiteral("plocate failed"),
                   {{QStringLiteral("exitCode"), process.exitCode()}});
        return false;
    }
    return true;
}
