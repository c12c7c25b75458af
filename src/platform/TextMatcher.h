#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Tests whether a text contains a search text. Lower-casing compares the way a plain
// case-insensitive name filter does; folding also ignores diacritics (Café contains "cafe"),
// the comparison search fields use for names, contents and tags.
// Immutable after construction, so one matcher can be shared by worker threads.
class TextMatcher
{
public:
    enum class Mode { IgnoreCase, IgnoreCaseAndDiacritics };

    TextMatcher(const QString &needle, Mode mode);

    bool matches(QStringView text) const;
    // The same test on a name in the file system's encoding (UTF-8); names that are plain
    // ASCII are compared without converting them.
    bool matchesName(const QByteArray &name) const;

    bool isEmpty() const { return m_needle.isEmpty(); }

    // The text as this matcher compares it.
    static QString fold(QStringView text, Mode mode);

private:
    bool matchesAscii(const QByteArray &name) const;

    Mode m_mode;
    QString m_needle;
    // The folded needle as ASCII bytes when it is pure ASCII; empty otherwise.
    QByteArray m_asciiNeedle;
};
