#include "dropzone/DropZoneManager.h"

#include "dropzone/DropZoneMetadataCodec.h"
#include "dropzone/DropZoneRecords.h"
#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/StoredFileReader.h"
#include "platform/StoredFileWriter.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString component = QStringLiteral("DropZoneManager");

QString defaultFolderPath()
{
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Vellumarch/DropZone");
}

// Anything at all at path, a dangling link included.
bool anythingAt(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Something at path, links followed: a link whose target is gone counts as missing.
bool existsFollowingLinks(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString folderOf(const QString &path)
{
    return FilePath::displayText(FilePath::parent(path.toUtf8()));
}

bool writeReadMe(const QString &path)
{
    return StoredFileWriter::replace(QFile::encodeName(path), DropZoneManager::readMeText());
}

} // namespace

DropZoneManager &DropZoneManager::shared()
{
    static DropZoneManager *instance = [] {
        auto *zone = new DropZoneManager(defaultFolderPath());
        // Items a drop moves out of the zone take their records with them; the file operations
        // hear of the zone only through this hook, so they need not know it.
        FileOperationManager::shared().setDropZoneRecordRemover(
            [zone](const QList<MovedPair> &moved) { DropZoneRecords::removeEntriesOfItemsThatLeft(*zone, moved); });
        return zone;
    }();
    return *instance;
}

DropZoneManager::DropZoneManager(const QString &folderPath, QObject *parent)
    : QObject(parent), m_folderPath(QDir::cleanPath(folderPath))
{
}

const QSet<QString> &DropZoneManager::hiddenFileNames()
{
    static const QSet<QString> names{metadataFileName(), readMeFileName(), QStringLiteral(".noindex"),
                                     QStringLiteral("Icon\r")};
    return names;
}

QByteArray DropZoneManager::readMeText()
{
    return QByteArrayLiteral(
        "このフォルダはVellumarch アプリの「ドロップゾーン」機能で使用されています。\n"
        "ファイルの一時的な仮置き場として管理されており、手動での変更は推奨しません。\n"
        "\n"
        "This folder is managed by the Vellumarch app's \"Drop Zone\" feature.\n"
        "It serves as a temporary staging area for files. Manual modifications are not recommended.");
}

QString DropZoneManager::metadataFilePath() const
{
    return m_folderPath + QLatin1Char('/') + metadataFileName();
}

bool DropZoneManager::containsPath(const QString &path) const
{
    return FilePath::isSameOrInside(path, m_folderPath);
}

bool DropZoneManager::containsPath(const QByteArray &path) const
{
    return FilePath::isSameOrInside(path, QFile::encodeName(m_folderPath));
}

bool DropZoneManager::holdsDirectly(const QByteArray &path) const
{
    return FilePath::parent(path) == FilePath::standardized(QFile::encodeName(m_folderPath));
}

void DropZoneManager::ensureDropZoneFolder()
{
    if (!anythingAt(m_folderPath) && !QDir().mkpath(m_folderPath)) {
        const int error = errno;
        Log::warning(component, QStringLiteral("フォルダ作成失敗: ") + systemError(error));
        return;
    }
    const QString noIndex = m_folderPath + QStringLiteral("/.noindex");
    if (!anythingAt(noIndex)) {
        const int fd = ::open(QFile::encodeName(noIndex).constData(),
                              O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    const QString readMe = m_folderPath + QLatin1Char('/') + readMeFileName();
    if (!anythingAt(readMe))
        writeReadMe(readMe); // a failure is not reported: the read-me is a courtesy
    loadMetadata();
}

void DropZoneManager::loadMetadata()
{
    QFile file;
    QString error;
    std::optional<DropZoneMetadataCodec::Decoded> decoded;
    if (StoredFileReader::open(metadataFilePath(), &file)) {
        decoded = DropZoneMetadataCodec::decode(file.readAll(), &error);
    } else if (errno != ENOENT) {
        error = systemError(errno);
    } else {
        setMetadata({}); // none yet, also behind a link whose file the first save makes
        return;
    }
    if (!decoded) {
        Log::warning(component, QStringLiteral("メタデータ読み込み失敗: ") + error);
        // Unreadable is not empty: the file is kept aside before anything replaces it.
        m_fileNeedsKeepingAside = true;
        setMetadata({});
        return;
    }
    if (decoded->unreadableEntries > 0) {
        Log::warning(component, QStringLiteral("メタデータ読み込み失敗: unreadable entries"),
                   {{QStringLiteral("count"), decoded->unreadableEntries}});
        m_fileNeedsKeepingAside = true;
    }
    setMetadata(decoded->metadata);
}

QString DropZoneManager::keptAsideFolderPath() const
{
    return QFileInfo(m_folderPath).absolutePath();
}

bool DropZoneManager::keepUnreadableFileAside()
{
    // Beside the drop-zone folder, not in it: inside, the pane would list the copy and the quit
    // clean-up would take it for one of the user's items.
    const QString stem = keptAsideFolderPath() + QLatin1Char('/') + metadataFileName() + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    constexpr int kAttempts = 1000;
    for (int n = 1; n <= kAttempts; ++n) {
        const QString aside = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (anythingAt(aside))
            continue; // an earlier copy, perhaps from this same second: never replaced
        if (!QFile::copy(metadataFilePath(), aside))
            break;
        Log::write(component, QStringLiteral("kept unreadable metadata"), {{QStringLiteral("path"), aside}});
        return true;
    }
    if (!anythingAt(metadataFilePath()))
        return true; // gone meanwhile: nothing left to keep
    Log::warning(component, QStringLiteral("メタデータ保存失敗: ") + QStringLiteral("cannot keep the unreadable file aside"));
    return false;
}

bool DropZoneManager::saveMetadata()
{
    if (m_fileNeedsKeepingAside) {
        if (!keepUnreadableFileAside())
            return false;
        m_fileNeedsKeepingAside = false;
    }
    const QByteArray bytes = DropZoneMetadataCodec::encode(m_metadata);
    if (!StoredFileWriter::replace(QFile::encodeName(metadataFilePath()), bytes)) {
        Log::warning(component, QStringLiteral("メタデータ保存失敗: ") + systemError(errno));
        return false;
    }
    return true;
}

void DropZoneManager::setMetadata(const Metadata &metadata)
{
    m_metadata = metadata;
    emit metadataChanged();
}

void DropZoneManager::modifyMetadata(const std::function<void(Metadata &)> &edit)
{
    edit(m_metadata);
    emit metadataChanged();
}

void DropZoneManager::renameEntry(const QString &oldName, const QString &newName)
{
    std::optional<FileEntry> entry;
    modifyMetadata([&](Metadata &metadata) {
        if (metadata.files.contains(oldName))
            entry = metadata.files.take(oldName);
    });
    if (!entry)
        return;
    modifyMetadata([&](Metadata &metadata) { metadata.files.insert(newName, *entry); });
    saveMetadata();
}

std::optional<DropZoneManager::FileEntry> DropZoneManager::entryForFileName(const QString &name) const
{
    const auto found = m_metadata.files.constFind(name);
    if (found == m_metadata.files.cend())
        return std::nullopt;
    return *found;
}

std::optional<DropZoneManager::FileEntry> DropZoneManager::entryForItem(const QByteArray &path) const
{
    if (!holdsDirectly(path))
        return std::nullopt;
    return entryForFileName(QFile::decodeName(FilePath::lastComponent(FilePath::standardized(path))));
}

QStringList DropZoneManager::namesWithOriginalPath() const
{
    QStringList names;
    for (auto it = m_metadata.files.cbegin(); it != m_metadata.files.cend(); ++it) {
        if (it->originalPath)
            names << it.key();
    }
    return names;
}

QStringList DropZoneManager::orphanedFileNames() const
{
    return orphanedFileNames(m_metadata);
}

QStringList DropZoneManager::orphanedFileNames(const Metadata &metadata)
{
    QStringList names;
    for (auto it = metadata.files.cbegin(); it != metadata.files.cend(); ++it) {
        if (it->originalPath && !existsFollowingLinks(folderOf(*it->originalPath)))
            names << it.key();
    }
    return names;
}

void DropZoneManager::findOrphanedFileNames(const QObject *context,
                                            std::function<void(const QStringList &)> done) const
{
    const Metadata snapshot = m_metadata;
    QPointer<const QObject> guard(context);
    QThreadPool::globalInstance()->start([snapshot, guard, done = std::move(done)] {
        const QStringList orphans = orphanedFileNames(snapshot);
        MainQueue::async(nullptr, [guard, done, orphans] {
            if (guard)
                done(orphans);
        });
    });
}

DropZoneManager::RespecifyOutcome DropZoneManager::respecifyOriginalLocation(const QString &fileName,
                                                                             const QString &folderPath)
{
    if (containsPath(folderPath)) {
        Log::write(component, QStringLiteral("origin inside the drop zone refused"));
        return RespecifyOutcome::refused;
    }
    const QString origin = FilePath::displayText(
        FilePath::join(FilePath::standardized(QFile::encodeName(folderPath)), QFile::encodeName(fileName)));
    modifyMetadata([&](Metadata &metadata) {
        const auto entry = metadata.files.find(fileName);
        if (entry != metadata.files.end())
            entry->originalPath = origin;
    });
    saveMetadata();
    loadMetadata();
    pruneMissingEntries();
    // The other orphans are found again by whoever shows them, off the main thread.
    QSet<QString> orphans = m_cachedOrphanedFiles;
    if (existsFollowingLinks(folderPath) || !m_metadata.files.contains(fileName))
        orphans.remove(fileName);
    m_cachedOrphanedFiles = orphans;
    return RespecifyOutcome::done;
}

void DropZoneManager::pruneMissingEntries()
{
    bool removed = false;
    for (const QString &name : m_metadata.files.keys()) {
        // A staged link whose target is gone is still staged: only the entry itself counts.
        if (anythingAt(m_folderPath + QLatin1Char('/') + name))
            continue;
        modifyMetadata([&](Metadata &metadata) { metadata.files.remove(name); });
        removed = true;
    }
    if (removed)
        saveMetadata();
}

// Clean-up at quit -------------------------------------------------------------------------------

void DropZoneManager::safePutBack()
{
    loadMetadata();
    const QByteArray folder = QFile::encodeName(m_folderPath);
    const Metadata snapshot = m_metadata;
    for (auto it = snapshot.files.cbegin(); it != snapshot.files.cend(); ++it) {
        if (!it->originalPath)
            continue;
        const QByteArray source = FilePath::join(folder, QFile::encodeName(it.key()));
        const QByteArray destination = FilePath::standardized(QFile::encodeName(*it->originalPath));
        if (!destination.startsWith('/') || !existsFollowingLinks(FilePath::displayText(FilePath::parent(destination))))
            continue; // an orphan stays
        if (anythingAt(FilePath::displayText(destination)) || !anythingAt(QFile::decodeName(source)))
            continue; // a taken name is never replaced; a missing item has nothing to move
        // A rename only: copying an item from another volume would hold up quitting with no
        // window left to show it, so such an item waits for the next run.
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) != 0) {
            const int error = errno;
            Log::warning(component, QStringLiteral("safePutBack失敗: ") + it.key() + QStringLiteral(" - ")
                       + systemError(error));
            continue;
        }
        modifyMetadata([&](Metadata &metadata) { metadata.files.remove(it.key()); });
    }
    saveMetadata();
}

void DropZoneManager::trashAll()
{
    loadMetadata();
    const QByteArray folder = QFile::encodeName(m_folderPath);
    if (DIR *listing = ::opendir(folder.constData())) {
        QList<QByteArray> names;
        while (const struct dirent *entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(listing);
        for (const QByteArray &bytes : names) {
            const QString name = QFile::decodeName(bytes);
            if (hiddenFileNames().contains(name))
                continue;
            const Trash::Outcome outcome = Trash::moveToTrash(FilePath::join(folder, bytes));
            if (!outcome.trashedPath) {
                Log::warning(component, QStringLiteral("trashAll失敗: ") + name + QStringLiteral(" - ")
                           + outcome.errorDescription());
                continue;
            }
            modifyMetadata([&](Metadata &metadata) { metadata.files.remove(name); });
        }
    } else {
        const int error = errno;
        Log::warning(component, QStringLiteral("trashAll: フォルダ読み取り失敗: ") + systemError(error));
    }
    saveMetadata();
}
