#pragma once

#include "platform/CancelToken.h"
#include "platform/TextMatcher.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Name lookups in the system-wide file-name index that plocate keeps (updated daily by
// updatedb). Used for name searches of the whole computer, which a folder walk would take
// minutes for. The index may not exist (plocate's updatedb has not run yet): callers then walk.
class LocateDatabase
{
public:
    static QString defaultPath() { return QStringLiteral("/var/lib/plocate/plocate.db"); }
    static QString program() { return QStringLiteral("/usr/bin/plocate"); }

    explicit LocateDatabase(const QString &path = defaultPath()) : m_path(path) {}

    // True when the index file and the plocate program exist.
    bool isAvailable() const;

    // Hands every indexed path whose last component matches to sink, until sink returns false
    // or cancel is set. Paths inside hidden folders and hidden entries are left out. False when
    // the lookup itself failed (unreadable index, plocate error), so the caller can walk instead.
    using Sink = std::function<bool(const QByteArray &path)>;
    bool findNames(const QString &text, const TextMatcher &matcher,
                                  const CancelToken &cancel, const Sink &sink) const;

    // The text as a plocate pattern that matches it literally as a substring: its own
    // wildcard characters are escaped.
    static QString literalPattern(const QString &text);

private:
    QString m_path;
};
