#include "archive/ZipOutputReader.h"

namespace {

bool endsLine(char c)
{
    return c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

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

ZipOutputReader::ZipOutputReader(QHash<QByteArray, qint64> sizes, MemberAdded onMemberAdded)
    : m_sizes(std::move(sizes)), m_onMemberAdded(std::move(onMemberAdded))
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
        handleLine(m_pendingLine.mid(lineStart, i - lineStart));
        lineStart = i + 1;
    }
    m_pendingLine.remove(0, lineStart);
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
    static const QByteArray prefixes[] = {"  adding: ", "  updating: ", "adding: ", "updating: "};
    for (const QByteArray &prefix : prefixes) {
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
