#include "platform/UserDefaults.h"

#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/StoredFileReader.h"
#include "platform/StoredFileWriter.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool isNumber(const QVariant &value)
{
    return UserDefaults::isInteger(value) || value.typeId() == QMetaType::Double
        || value.typeId() == QMetaType::Float;
}

// The leading number of a string the way the platform's string readings take it: leading white
// space skipped, an optional sign, digits (and for reals a fraction and exponent); the rest ignored.
// Read in the C locale whatever LC_NUMERIC says (QCoreApplication sets it from the environment,
// and a comma locale would read "3.75" as 3).
double leadingNumber(const QString &text, bool allowFraction)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *begin = bytes.constData();
    char *end = nullptr;
    if (allowFraction)
        return strtod_l(begin, &end, cLocale);
    return double(strtoll_l(begin, &end, 10, cLocale));
}

} // namespace

bool UserDefaults::isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

UserDefaults &UserDefaults::shared()
{
    static UserDefaults *instance = new UserDefaults(defaultPath());
    return *instance;
}

QString UserDefaults::defaultPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Vellumarch/defaults.plist");
}

UserDefaults::UserDefaults(const QString &path, QObject *parent)
    : QObject(parent), m_path(path), m_fileWriter(writeAtomically)
{
    // One writer thread keeps the writes in order.
    m_writer.setMaxThreadCount(1);
    load();
    // A change made just before quitting is still waiting for its coalesced save, and the event
    // loop that would run it is ending. Direct: the loop of this object's thread may be gone.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { flush(); }, Qt::DirectConnection);
}

UserDefaults::~UserDefaults()
{
    flush();
}

void UserDefaults::load()
{
    QFile file;
    if (!StoredFileReader::open(m_path, &file)) {
        if (errno == ENOENT)
            return; // no settings yet, also behind a link whose file the first save makes
        Log::warning(QStringLiteral("UserDefaults"), QStringLiteral("cannot read defaults"),
                   {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(errno))}});
        m_fileUnreadable = true;
        return;
    }
    if (file.size() > PropertyList::maxBytes) {
        Log::write(QStringLiteral("UserDefaults"), QStringLiteral("defaults file is too large"),
                   {{QStringLiteral("bytes"), file.size()}});
        m_fileUnreadable = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    int leftOut = 0;
    const auto root = PropertyList::parse(bytes, &leftOut);
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        Log::write(QStringLiteral("UserDefaults"), QStringLiteral("defaults file is not readable"),
                   {{QStringLiteral("bytes"), bytes.size()}});
        m_fileUnreadable = true;
        return;
    }
    if (leftOut > 0) {
        // The rest is used; the file as it was is kept before a save drops those values.
        Log::write(QStringLiteral("UserDefaults"), QStringLiteral("left out undecodable values"),
                   {{QStringLiteral("count"), leftOut}});
        m_fileUnreadable = true;
    }
    m_values = root->toMap();
}

QVariant UserDefaults::object(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_volatile.constFind(key);
    if (it != m_volatile.cend())
        return *it;
    return m_values.value(key);
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    if (!PropertyList::isSupported(value)) {
        Log::write(QStringLiteral("UserDefaults"), QStringLiteral("refused value of unsupported type"),
                   {{QStringLiteral("key"), key},
                    {QStringLiteral("type"), QString::fromLatin1(value.typeName())}});
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_values.insert(key, value);
        m_dirty = true;
    }
    scheduleSave();
    emit changed(key);
    return true;
}

void UserDefaults::remove(const QString &key)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_values.remove(key))
            return;
        m_dirty = true;
    }
    scheduleSave();
    emit changed(key);
}

bool UserDefaults::toBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() != QMetaType::QString)
        return false;
    // The platform's string reading: "Y", "y", "T", "t" or a digit 1-9 after optional white space,
    // sign and leading zeros means true; anything else false.
    const QString text = value.toString().trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

qint64 UserDefaults::toInteger(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isNumber(value)) {
        const double real = value.toDouble();
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return std::isfinite(real) ? qint64(real) : 0;
        return value.toLongLong();
    }
    if (value.typeId() == QMetaType::QString)
        return qint64(leadingNumber(value.toString(), false));
    return 0;
}

double UserDefaults::toDouble(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return leadingNumber(value.toString(), true);
    return 0.0;
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return toBool(object(key));
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    return toInteger(object(key));
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return toDouble(object(key));
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QString || isNumber(value))
        return value.toString();
    return {};
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {};
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    QStringList strings;
    for (const QVariant &item : arrayForKey(key)) {
        if (item.typeId() != QMetaType::QString)
            return {};
        strings.append(item.toString());
    }
    return strings;
}

void UserDefaults::setVolatileValue(const QString &key, const QVariant &value)
{
    {
        std::lock_guard lock(m_mutex);
        m_volatile.insert(key, value);
    }
    emit changed(key);
}

void UserDefaults::removeVolatileValue(const QString &key)
{
    {
        std::lock_guard lock(m_mutex);
        m_volatile.remove(key);
    }
    emit changed(key);
}

QVariant UserDefaults::volatileValue(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_volatile.value(key);
}

void UserDefaults::scheduleSave()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_saveScheduled)
            return;
        m_saveScheduled = true;
    }
    QMetaObject::invokeMethod(this, [this] { save(); }, Qt::QueuedConnection);
}

bool UserDefaults::keepUnreadableFile()
{
    const QString stem = m_path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // An earlier copy, perhaps from this same second, is never replaced.
    constexpr int kAttempts = 1000;
    for (int n = 1; n <= kAttempts; ++n) {
        const QString aside = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
            continue;
        if (!QFile::copy(m_path, aside))
            break;
        Log::write(QStringLiteral("UserDefaults"), QStringLiteral("kept unreadable defaults"),
                   {{QStringLiteral("path"), aside}});
        return true;
    }
    Log::warning(QStringLiteral("UserDefaults"), QStringLiteral("cannot keep unreadable defaults"),
               {{QStringLiteral("path"), stem}});
    return false;
}

void UserDefaults::save()
{
    if (!encodePending())
        return;
    {
        std::lock_guard lock(m_writeMutex);
        if (m_writing)
            return; // the running writer takes the newest values when it is done
        m_writing = true;
    }
    m_writer.start([this] { writePending(); });
}

bool UserDefaults::flush()
{
    save();
    bool succeeded = false;
    {
        std::unique_lock lock(m_writeMutex);
        m_written.wait(lock, [this] { return !m_writing; });
        succeeded = m_lastWriteSucceeded;
    }
    std::lock_guard values(m_mutex);
    return succeeded && !m_dirty;
}

void UserDefaults::setFileWriter(FileWriter writer)
{
    std::lock_guard lock(m_writeMutex);
    m_fileWriter = std::move(writer);
}

bool UserDefaults::encodePending()
{
    std::lock_guard lock(m_mutex);
    m_saveScheduled = false;
    bool lastWriteFailed = false;
    {
        std::lock_guard write(m_writeMutex);
        lastWriteFailed = !m_lastWriteSucceeded;
    }
    if (!m_dirty && !lastWriteFailed)
        return false;
    if (m_fileUnreadable) {
        // Never write over a file we could not read before a copy of it is safe.
        if (!keepUnreadableFile())
            return false;
        m_fileUnreadable = false;
    }
    const auto bytes = PropertyList::serialize(m_values, PropertyList::Format::Xml);
    if (!bytes) {
        Log::warning(QStringLiteral("UserDefaults"), QStringLiteral("cannot encode defaults"),
                   {{QStringLiteral("keys"), m_values.size()}});
        return false;
    }
    m_dirty = false;
    std::lock_guard write(m_writeMutex);
    m_pendingBytes = *bytes;
    return true;
}

void UserDefaults::writePending()
{
    for (;;) {
        QByteArray bytes;
        FileWriter writer;
        {
            std::lock_guard lock(m_writeMutex);
            if (!m_pendingBytes) {
                m_writing = false;
                m_written.notify_all();
                return;
            }
            bytes = std::move(*m_pendingBytes);
            m_pendingBytes.reset();
            writer = m_fileWriter;
        }
        // A failed write leaves the values to be saved: the next save encodes them again.
        const bool succeeded = writer(m_path, bytes);
        std::lock_guard lock(m_writeMutex);
        m_lastWriteSucceeded = succeeded;
    }
}

bool UserDefaults::writeAtomically(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!StoredFileWriter::replace(QFile::encodeName(path), bytes)) {
        Log::warning(QStringLiteral("UserDefaults"), QStringLiteral("cannot write defaults"),
                     {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(errno))}});
        return false;
    }
    return true;
}
