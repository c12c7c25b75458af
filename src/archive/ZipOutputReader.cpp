#include "archive/ZipOutputReader.h"

namespace {

bool endsLine(char c)
{
    return c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const QByteArray progressPrefixes[] = {"  adding: ", "  updating: ", "adding: ", "updating: "};

QByteArray trimmedHorizontal(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == ' ' || text.at(begin) == '\t'))
        ++begin;
    while (end > begin && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

ZipOutputReader::ZipOutputReader(QHash<QByteArray, qint64> sizes, MemberAdded onMemberAdded,
                                 MemberStarted onMemberStarted)
    : m_sizes(std::move(sizes)), m_onMemberAdded(std::move(onMemberAdded)), m_onMemberStarted(std::move(onMemberStarted))
{
}

void ZipOutputReader::feed(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_collected += chunk;
    m_pendingLine += chunk;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < m_pendingLine.size(); ++i) {
        if (!endsLine(m_pendingLine.at(i)))
            continue;
        const QByteArray line = m_pendingLine.mid(lineStart, i - lineStart);
        noticeStart(line);
        handleLine(line);
        m_pendingLineStartTold = false;
        lineStart = i + 1;
    }
    m_pendingLine.remove(0, lineStart);
    noticeStart(m_pendingLine);
}

void ZipOutputReader::noticeStart(const QByteArray &lineSoFar)
{
    if (m_pendingLineStartTold)
        return;
    for (const QByteArray &prefix : progressPrefixes) {
        if (lineSoFar.startsWith(prefix)) {
            m_pendingLineStartTold = true;
            if (m_onMemberStarted)
                m_onMemberStarted();
            return;
        }
    }
}

QString ZipOutputReader::collectedText() const
{
    std::lock_guard lock(m_mutex);
    return QString::fromUtf8(m_collected);
}

void ZipOutputReader::handleLine(const QByteArray &line)
{
    const QByteArray name = memberPathFromZipOutputLine(line);
    if (name.isEmpty() || m_sizes.isEmpty())
        return;
    const auto size = m_sizes.constFind(name);
    if (size == m_sizes.constEnd() || m_reported.contains(name))
        return;
    m_reported.insert(name);
    if (m_onMemberAdded)
        m_onMemberAdded(name, size.value());
}

QByteArray ZipOutputReader::memberPathFromZipOutputLine(const QByteArray &line)
{
    for (const QByteArray &prefix : progressPrefixes) {
        if (!line.startsWith(prefix))
            continue;
        const QByteArray rest = line.mid(prefix.size());
        // At most two pieces around the first "(", empty pieces dropped: the first left is the name.
        const qsizetype paren = rest.indexOf('(');
        QByteArray piece = paren < 0 ? rest : rest.left(paren);
        if (piece.isEmpty() && paren >= 0)
            piece = rest.mid(paren + 1);
        if (piece.isEmpty())
            return {};
        return trimmedHorizontal(piece);
    }
    return {};
}
