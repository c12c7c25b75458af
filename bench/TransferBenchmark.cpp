// "copy SRC... DST" and "move SRC... DST": run the application's own copy and move headless
// (conflicts answered with "keep both"), time them beside `cp -a` and `mv` doing the same, and
// check that the results are identical: contents, modes, modification times, symbolic links,
// user.* extended attributes, POSIX ACLs and hard-link counts. Our copy splits hard links into
// separate files (it copies entry by entry); the check counts such entries apart and never calls
// a result with them identical.
#include "BenchCommand.h"

#include "fileops/FileOperationManager.h"
#include "platform/SystemSound.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cstring>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

class KeepBothPrompter final : public ConflictPrompter
{
public:
    Answer promptConflictResolution(const ConflictInfo &, int) override { return {ConflictResolution::keepBoth, true}; }
};

struct Run
{
    double seconds = 0;
    bool success = false;
    double cpuSeconds = 0; // user plus system time: the machine is shared, so wall time alone is noisy
};

// User plus system time used so far by this process (RUSAGE_SELF, every thread) or by its
// waited-for children (RUSAGE_CHILDREN), in seconds.
double usedCpuSeconds(int who)
{
    struct rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Run runTransfer(bool isMove, const QStringList &sources, const QString &destination)
{
    auto &manager = FileOperationManager::shared();
    manager.setConflictPrompter(std::make_shared<KeepBothPrompter>());
    SystemSound::setPlayer([](const QString &) {}); // headless: no sound device to wait on
    QList<QUrl> urls;
    for (const QString &source : sources)
        urls << QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath());
    QEventLoop loop;
    Run run;
    const double cpuBefore = usedCpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    auto done = [&](bool success, const QList<QUrl> &) {
        run.success = success;
        run.seconds = timer.nsecsElapsed() / 1e9;
        run.cpuSeconds = usedCpuSeconds(RUSAGE_SELF) - cpuBefore;
        loop.quit();
    };
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(destination).absoluteFilePath());
    if (isMove)
        manager.moveItems(urls, folder, done);
    else
        manager.copyItems(urls, folder, done);
    if (run.seconds == 0 && !run.success)
        loop.exec();
    return run;
}

Run runTool(const QString &program, const QStringList &arguments)
{
    const double cpuBefore = usedCpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    const int status = QProcess::execute(program, arguments);
    return {timer.nsecsElapsed() / 1e9, status == 0, usedCpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

const QString linksTag = QStringLiteral(" links=");

// What a copy must keep of one entry, as text, so two trees can be compared entry by entry.
QString describe(const QString &path)
{
    struct stat info;
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("missing");
    QString text = QStringLiteral("mode=%1 mtime=%2.%3").arg(info.st_mode, 0, 8).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
    if (S_ISLNK(info.st_mode))
    {
        char target[4096];
        const ssize_t n = ::readlink(native.constData(), target, sizeof target);
        return text + QStringLiteral(" link=") + QString::fromUtf8(target, int(qMax<ssize_t>(n, 0))) + linksTag
             + QString::number(info.st_nlink);
    }
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        text += QStringLiteral(" size=%1 sha1=%2").arg(info.st_size).arg(QString::fromLatin1(hash.result().toHex()));
    }
    char names[65536];
    const ssize_t length = ::llistxattr(native.constData(), names, sizeof names);
    QStringList attributes;
    for (ssize_t at = 0; length > 0 && at < length; at += ssize_t(std::strlen(names + at)) + 1) {
        const QByteArray name(names + at);
        if (!name.startsWith("user.") && !name.startsWith("system.posix_acl_"))
            continue;
        char value[65536];
        const ssize_t size = ::lgetxattr(native.constData(), name.constData(), value, sizeof value);
        attributes << QString::fromLatin1(name) + QLatin1Char('=') + QString::fromLatin1(QByteArray(value, int(qMax<ssize_t>(size, 0))).toHex());
    }
    attributes.sort();
    return text + QStringLiteral(" xattr=") + attributes.join(QLatin1Char(',')) + linksTag
         + QString::number(info.st_nlink);
}

// The entry's description without its hard-link count.
QString withoutLinks(const QString &description)
{
    return description.left(description.lastIndexOf(linksTag));
}

std::map<QString, QString> snapshot(const QString &root)
{
    std::map<QString, QString> entries;
    entries[QStringLiteral(".")] = describe(root).replace(QRegularExpression(QStringLiteral("mtime=\\S+ ")), QString());
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries[QDir(root).relativeFilePath(path)] = describe(path);
    }
    return entries;
}

struct Comparison
{
    int differences = 0; // entries that differ in anything but their hard-link count
    int splitLinks = 0;  // entries that differ only in it
};

Comparison compareTrees(const QString &ours, const QString &theirs)
{
    const auto a = snapshot(ours), b = snapshot(theirs);
    Comparison result;
    for (const auto &[path, text] : a) {
        const auto other = b.find(path);
        if (other != b.end() && other->second == text)
            continue;
        if (other != b.end() && withoutLinks(other->second) == withoutLinks(text)) {
            ++result.splitLinks;
            continue;
        }
        if (++result.differences <= 5)
            std::printf("  differs: %s\n    ours:  %s\n    cp -a: %s\n", qPrintable(path), qPrintable(text),
                        other == b.end() ? "missing" : qPrintable(other->second));
    }
    for (const auto &[path, text] : b)
        if (!a.count(path) && ++result.differences <= 5)
            std::printf("  only in cp -a: %s\n", qPrintable(path));
    return result;
}

void printRatio(const char *what, const Run &ours, const Run &tool, const char *toolName)
{
    std::printf("%-34s ours %8.3f s   %-5s %8.3f s   ratio %.3f  %s\n", what, ours.seconds, toolName, tool.seconds,
                tool.seconds > 0 ? ours.seconds / tool.seconds : 0.0, ours.success && tool.success ? "" : "(FAILED)");
    std::printf("%-34s cpu  %8.3f s   %-5s %8.3f s   ratio %.3f\n", "", ours.cpuSeconds, toolName, tool.cpuSeconds,
                tool.cpuSeconds > 0 ? ours.cpuSeconds / tool.cpuSeconds : 0.0);
}

// Copies SRC... into DST with the application, and with cp -a into a sibling folder, then
// compares; the cp -a copy is removed afterwards.
int copyCommand(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return 2;
    const QStringList sources = arguments.mid(0, arguments.size() - 1);
    const QString destination = QFileInfo(arguments.last()).absoluteFilePath();
    const QString reference = destination + QStringLiteral(".cp-a");
    QDir().mkpath(destination);
    QDir().mkpath(reference);
    QStringList cpArguments{QStringLiteral("-a")};
    cpArguments << sources << reference;
    // Both runs read the sources from the page cache: warm it first.
    QStringList warm{QStringLiteral("-cf"), QStringLiteral("/dev/null")};
    QProcess::execute(QStringLiteral("tar"), warm << sources);
    ::sync();
    const Run tool = runTool(QStringLiteral("cp"), cpArguments);
    ::sync();
    const Run ours = runTransfer(false, sources, destination);
    ::sync();
    printRatio("copy (same disk)", ours, tool, "cp -a");
    Comparison total;
    for (const QString &source : sources) {
        const QString name = QFileInfo(source).fileName();
        const Comparison one = compareTrees(destination + QLatin1Char('/') + name, reference + QLatin1Char('/') + name);
        total.differences += one.differences;
        total.splitLinks += one.splitLinks;
    }
    const bool identical = !total.differences && !total.splitLinks;
    std::printf("result identical to cp -a: %s (%d differences, %d entries whose hard-link count differs)\n",
                identical ? "yes" : "NO", total.differences, total.splitLinks);
    if (total.splitLinks)
        std::printf("identical apart from the declared hard-link split (hard links are copied as separate files): %s\n",
                    total.differences ? "NO" : "yes");
    QDir(reference).removeRecursively();
    return ours.success && !total.differences ? 0 : 1;
}

// Moves SRC... into DST and back with the application, then the same with mv; the items end
// where they started.
int moveCommand(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return 2;
    const QStringList sources = arguments.mid(0, arguments.size() - 1);
    const QString destination = QFileInfo(arguments.last()).absoluteFilePath();
    const QString home = QFileInfo(sources.first()).absolutePath();
    QStringList moved;
    for (const QString &source : sources)
        moved << destination + QLatin1Char('/') + QFileInfo(source).fileName();

    ::sync();
    const Run oursThere = runTransfer(true, sources, destination);
    const Run oursBack = runTransfer(true, moved, home);
    ::sync();
    QStringList there = sources;
    there << destination;
    const Run mvThere = runTool(QStringLiteral("mv"), there);
    QStringList back = moved;
    back << home;
    const Run mvBack = runTool(QStringLiteral("mv"), back);
    printRatio("move there", oursThere, mvThere, "mv");
    printRatio("move back", oursBack, mvBack, "mv");
    return oursThere.success && oursBack.success ? 0 : 1;
}

const BenchCommand::Registration copyRegistration({QStringLiteral("copy"), QStringLiteral("copy SRC... DST"), copyCommand});
const BenchCommand::Registration moveRegistration({QStringLiteral("move"), QStringLiteral("move SRC... DST"), moveCommand});

} // namespace
