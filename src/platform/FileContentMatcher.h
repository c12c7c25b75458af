#pragma once

#include "platform/TextMatcher.h"

#include <QByteArray>

// Tests whether a file's text contains a search text. Only regular files of at most
// maxContentBytes are read, each whole and once; a file that is not valid UTF-8 never matches.
// Symbolic links are not followed. Runs on the calling thread; meant for workers.
class FileContentMatcher
{
public:
    static constexpr qint64 maxContentBytes = 5'000'000;

    explicit FileContentMatcher(const TextMatcher &matcher) : m_matcher(matcher) {}

    bool fileMatches(const QByteArray &path) const;

private:
    TextMatcher m_matcher;
};
