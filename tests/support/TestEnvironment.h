#pragma once

#include <QString>

// Points HOME, the XDG folders, XDG_RUNTIME_DIR (mode 0700) and TMPDIR at a fresh private
// folder for the life of the object, so no test can touch the real user's settings, Trash or
// files. The folder is removed afterwards.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // The root of the private folders, set while a TestEnvironment exists.
    static QString root();

private:
    QString m_root;
};
