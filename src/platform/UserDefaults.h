#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// The user defaults database: a typed store kept as an XML property list, plus a volatile
// domain that lives only for this run and is read before the stored values.
//
// Writes are coalesced: a change schedules one save on the owning thread's event loop. A save
// encodes the values on the calling thread and writes the file on a writer thread of its own,
// so the window never waits on the disk; saves are written in the order they were made, and one
// that is overtaken by a newer save before its turn is not written at all. flush() saves and
// waits until the file is written, and so does the application's quitting. The file is
// replaced only by its complete new content, so neither a crash nor a full disk leaves half a
// file: a failed write keeps the old file and the values, to be saved again. A file that cannot
// be parsed reads as empty, and one holding undecodable values reads without them; either is
// kept aside as "<file>.corrupt-<date>[-<n>]" before the store writes again.
class UserDefaults : public QObject
{
    Q_OBJECT
public:
    // The store at $XDG_CONFIG_HOME/Vellumarch/defaults.plist.
    static UserDefaults &shared();
    static QString defaultPath();

    explicit UserDefaults(const QString &path, QObject *parent = nullptr);
    ~UserDefaults() override;

    QString path() const { return m_path; }

    // The value under key: the volatile domain first, then the stored values; invalid if absent.
    QVariant object(const QString &key) const;
    bool contains(const QString &key) const { return object(key).isValid(); }

    // Stores value (bool, integer, real, string, data, date, list, map of those). Returns false
    // and stores nothing for any other type or a non-finite real. An invalid value removes key.
    bool setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Readings with the platform's conversions. A missing or unconvertible value reads as
    // false / 0 / 0.0 / null.
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;   // strings and numbers
    QByteArray dataForKey(const QString &key) const;   // data only
    QDateTime dateForKey(const QString &key) const;    // dates only
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const; // empty unless every element is a string

    // The volatile (argument) domain: never written to disk.
    void setVolatileValue(const QString &key, const QVariant &value);
    void removeVolatileValue(const QString &key);
    QVariant volatileValue(const QString &key) const;

    // Hands pending changes to the writer and returns at once.
    void save();
    // Writes pending changes and waits until the file is written. Returns false when the file
    // could not be written.
    bool flush();

    // How the file is written (whole or not at all), on the writer thread: tests put a writer of
    // their own here to see when and where the writes happen.
    using FileWriter = std::function<bool(const QString &path, const QByteArray &bytes)>;
    void setFileWriter(FileWriter writer);

    // The conversions, for callers that read raw values.
    static bool toBool(const QVariant &value);
    static qint64 toInteger(const QVariant &value);
    static double toDouble(const QVariant &value);
    // True for a value of any integer type (not a real, not a Boolean).
    static bool isInteger(const QVariant &value);

signals:
    // Emitted after a key changed in either domain.
    void changed(const QString &key);

private:
    void load();
    void scheduleSave();
    bool keepUnreadableFile();
    // Encodes the values for the writer; false when there is nothing to write or they cannot be.
    bool encodePending();
    void writePending();
    static bool writeAtomically(const QString &path, const QByteArray &bytes);

    const QString m_path;
    mutable std::recursive_mutex m_mutex;
    QVariantMap m_values;
    QVariantMap m_volatile;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    bool m_fileUnreadable = false;

    // The writer's side, under m_writeMutex: the newest encoded values not yet written, whether
    // a write is under way, and how the last one went.
    std::mutex m_writeMutex;
    std::condition_variable m_written;
    std::optional<QByteArray> m_pendingBytes;
    bool m_writing = false;
    bool m_lastWriteSucceeded = true;
    FileWriter m_fileWriter;
    QThreadPool m_writer;
};
