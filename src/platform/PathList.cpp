#include "platform/PathList.h"

#include "platform/FilePath.h"

#include <algorithm>

PathList PathList::fromUrls(const QList<QUrl> &urls)
{
    PathList list;
    list.reserve(urls.size());
    for (const QUrl &url : urls)
        list.appendUrl(url);
    list.squeeze();
    return list;
}

void PathList::appendUrl(const QUrl &url)
{
    if (url.isLocalFile())
        append(FilePath::fromUrl(url));
    else
        appendEntry({}, false, true, url.toEncoded());
}

void PathList::append(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        appendEntry({}, false, false, path);
        return;
    }
    appendEntry(path.left(slash), true, false, QByteArrayView(path).sliced(slash + 1));
}

void PathList::appendEntry(const QByteArray &folder, bool hasFolder, bool isUrl, QByteArrayView name)
{
    const bool sameRun = !m_runs.isEmpty() && m_runs.constLast().hasFolder == hasFolder
                         && m_runs.constLast().isUrl == isUrl && m_runs.constLast().folder == folder;
    if (!sameRun)
        m_runs.append(Run{m_ends.size(), folder, hasFolder, isUrl});
    m_names.append(name);
    m_ends.append(quint32(m_names.size()));
}

void PathList::squeeze()
{
    m_names.squeeze();
    m_ends.squeeze();
    m_runs.squeeze();
}

QByteArray PathList::at(qsizetype index) const
{
    if (index < 0 || index >= m_ends.size())
        return {};
    const qsizetype begin = index == 0 ? 0 : qsizetype(m_ends[index - 1]);
    const QByteArrayView name = QByteArrayView(m_names).sliced(begin, qsizetype(m_ends[index]) - begin);
    const Run &run = runOf(index);
    if (!run.hasFolder)
        return name.toByteArray();
    QByteArray path;
    path.reserve(run.folder.size() + 1 + name.size());
    path.append(run.folder).append('/').append(name);
    return path;
}

const PathList::Run &PathList::runOf(qsizetype index) const
{
    return *std::prev(std::upper_bound(m_runs.cbegin(), m_runs.cend(), index,
                                       [](qsizetype entry, const Run &r) { return entry < r.first; }));
}

bool PathList::isUrlAt(qsizetype index) const
{
    return index >= 0 && index < m_ends.size() && runOf(index).isUrl;
}

QUrl PathList::urlAt(qsizetype index) const
{
    if (index < 0 || index >= m_ends.size())
        return {};
    if (runOf(index).isUrl)
        return QUrl::fromEncoded(at(index));
    return FilePath::toUrl(at(index));
}

QList<QUrl> PathList::urls() const
{
    QList<QUrl> urls;
    urls.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        urls.append(urlAt(i));
    return urls;
}

bool PathList::operator==(const PathList &other) const
{
    return m_names == other.m_names && m_ends == other.m_ends && m_runs == other.m_runs;
}
