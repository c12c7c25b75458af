#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

// A long list of paths kept compactly, for records that outlive the job that made them (the
// progress history, undo steps): the bytes of each path as FilePath holds them, in one array,
// with the folder of a run of neighbours in the same folder kept once. A URL costs about ten
// times what its path does, and a job of 20,000 items names 20,000 of them.
//
// Entries are paths (bytes, absolute or not); fromUrls also keeps URLs that are no local files,
// as their encoded text. Any thread; copies share their data.
class PathList
{
public:
    PathList() = default;
    static PathList fromUrls(const QList<QUrl> &urls);

    void append(const QByteArray &path);
    // A file URL by its path; another URL by its encoded text.
    void appendUrl(const QUrl &url);
    void reserve(qsizetype entries) { m_ends.reserve(entries); }
    // Gives back what the arrays hold beyond their entries.
    void squeeze();

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QByteArray at(qsizetype index) const;
    QUrl urlAt(qsizetype index) const;
    // Whether the entry is a URL that is no local file (at() gives its encoded text).
    bool isUrlAt(qsizetype index) const;
    QList<QUrl> urls() const;

    bool operator==(const PathList &other) const;

private:
    void appendEntry(const QByteArray &folder, bool hasFolder, bool isUrl, QByteArrayView name);
    struct Run;
    const Run &runOf(qsizetype index) const;

    // A run of entries with the same folder (none for a path without a slash, or a URL).
    struct Run
    {
        qsizetype first = 0;
        QByteArray folder;
        bool hasFolder = false;
        bool isUrl = false;
        bool operator==(const Run &) const = default;
    };
    QByteArray m_names;      // each entry's last component (or whole URL), back to back
    QList<quint32> m_ends;   // where each entry's bytes end in m_names
    QList<Run> m_runs;       // ordered by first
};
