#include "platform/MetadataSearchJob.h"

#include <QSet>

namespace {

constexpr auto folding = TextMatcher::Mode::IgnoreCaseAndDiacritics;

} // namespace

MetadataSearchJob::MetadataSearchJob(Setup setup) : m_setup(std::move(setup))
{
    for (const MetadataQuery::Term &term : m_setup.predicate) {
        const TextMatcher matcher(term.text, folding);
        switch (term.attribute) {
        case MetadataQuery::Attribute::FileName: m_matchers.names.append(matcher); break;
        case MetadataQuery::Attribute::TextContent: m_matchers.contents.append(FileContentMatcher(matcher)); break;
        case MetadataQuery::Attribute::UserTags: m_matchers.tags.append(matcher); break;
        }
    }
}

bool MetadataSearchJob::isNameOnly() const
{
    return m_matchers.contents.isEmpty() && m_matchers.tags.isEmpty() && m_matchers.names.size() == 1;
}

void MetadataSearchJob::run(const CancelToken &cancel, const Sink &sink) const
{
    if (m_setup.wholeComputer && isNameOnly() && m_setup.locateDatabase.isAvailable()) {
        int delivered = 0;
        const bool looked = m_setup.locateDatabase.findNames(
            m_setup.predicate.first().text, m_matchers.names.first(), cancel,
            [&](const QByteArray &path) {
                ++delivered;
                return sink(path);
            });
        // A failed lookup that produced nothing falls back to walking.
        if (looked || delivered > 0)
            return;
    }
    walkRoots(cancel, sink);
}

void MetadataSearchJob::walkRoots(const CancelToken &cancel, const Sink &sink) const
{
    QSet<QByteArray> seen; // roots may overlap: a volume mounted inside another root
    bool wanted = true;
    for (const QByteArray &root : m_setup.roots) {
        if (!wanted || cancel.isCancelled())
            return;
        FileTreeWalker::walk(root, cancel, [&](const FileTreeWalker::Entry &entry) {
            if (!matches(entry) || seen.contains(entry.path))
                return true;
            seen.insert(entry.path);
            wanted = sink(entry.path);
            return wanted;
        });
    }
}

bool MetadataSearchJob::matches(const FileTreeWalker::Entry &entry) const
{
    for (const TextMatcher &name : m_matchers.names)
        if (name.matchesName(entry.name))
            return true;
    // Tags and contents are read from the entry itself, never through a link.
    if (entry.type == FileTreeWalker::Type::SymbolicLink || entry.type == FileTreeWalker::Type::Other)
        return false;
    if (!m_matchers.tags.isEmpty() && tagsMatch(entry.path))
        return true;
    if (entry.type != FileTreeWalker::Type::File)
        return false;
    for (const FileContentMatcher &content : m_matchers.contents)
        if (content.fileMatches(entry.path))
            return true;
    return false;
}

bool MetadataSearchJob::tagsMatch(const QByteArray &path) const
{
    if (!m_setup.tagReader)
        return false;
    const QStringList tags = m_setup.tagReader(path);
    for (const QString &tag : tags)
        for (const TextMatcher &matcher : m_matchers.tags)
            if (matcher.matches(tag))
                return true;
    return false;
}
