#pragma once

#include <QByteArray>
#include <vector>

// The names in a folder, without "." and "..", read through a descriptor of its own: the
// caller's descriptor of the folder, and its reading position, stay as they were.
class FolderEntryNames
{
public:
    // The folder at path, relative to dirFd (openat's rules: a link is followed). *error is 0,
    // or the errno of the failure to open or read the folder; the names read before it are kept.
    static std::vector<QByteArray> read(int dirFd, const char *path, int *error);
};
