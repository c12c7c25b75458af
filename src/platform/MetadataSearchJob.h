#pragma once

#include "platform/CancelToken.h"
#include "platform/FileContentMatcher.h"
#include "platform/FileTreeWalker.h"
#include "platform/LocateDatabase.h"
#include "platform/MetadataQuery.h"
#include "platform/TextMatcher.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

// The worker side of a MetadataQuery: walks the scopes (or asks the plocate index) and hands
// each match to a sink. Runs on the calling thread; built on the main thread, then moved to a
// worker, and touches nothing shared but the sink and the cancel token.
class MetadataSearchJob
{
public:
    using Sink = std::function<bool(const QByteArray &path)>; // false: no more results wanted

    struct Setup
    {
        QList<MetadataQuery::Term> predicate;
        QList<QByteArray> roots;   // folders to walk (paths in bytes)
        bool wholeComputer = false; // the roots are the local computer's
        MetadataQuery::TagReader tagReader;
        LocateDatabase locateDatabase;
    };

    explicit MetadataSearchJob(Setup setup);

    void run(const CancelToken &cancel, const Sink &sink) const;

private:
    struct Matchers
    {
        QList<TextMatcher> names;
        QList<FileContentMatcher> contents;
        QList<TextMatcher> tags;
    };

    bool isNameOnly() const;
    bool matches(const FileTreeWalker::Entry &entry) const;
    bool tagsMatch(const QByteArray &path) const;
    void walkRoots(const CancelToken &cancel, const Sink &sink) const;

    Setup m_setup;
    Matchers m_matchers;
};
