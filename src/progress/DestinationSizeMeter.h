#pragma once

#include <QByteArray>
#include <QtGlobal>

// Measures how many bytes an in-flight destination holds. Reads the disk: call it off the main
// thread.
class DestinationSizeMeter
{
public:
    // A file: its size (the entry itself, a symbolic link is not followed) or, while a copy is
    // still writing it unnamed or under its temporary name, the size written so far. A folder:
    // the summed sizes of the regular files below it, files being written included,
    // other hidden entries (leading dot or named in the folder's ".hidden" file) and symbolic
    // links left out. Anything unreadable counts 0. The path in bytes, exactly as the file
    // system names it.
    static qint64 measure(const QByteArray &path, bool isDirectory);

    // size / expectedSize within 0...1; 0 when expectedSize is below 1.
    static double fraction(qint64 size, qint64 expectedSize);

private:
    static qint64 fileSize(const QByteArray &path);
    static qint64 folderSize(const QByteArray &path);
};
