#pragma once

#include <QString>
#include <QTemporaryDir>

// Makes a folder of a test's tree the top of a volume for the Trash while it lives: the Trash is
// given a mount table that lists the folder besides the system's mounts, so a trash folder made
// there counts as that volume's trash without mounting anything. The system's table is given
// back on destruction.
class DeclaredVolumeTop
{
public:
    explicit DeclaredVolumeTop(const QString &folder);
    ~DeclaredVolumeTop();
    DeclaredVolumeTop(const DeclaredVolumeTop &) = delete;
    DeclaredVolumeTop &operator=(const DeclaredVolumeTop &) = delete;

    // False when the table could not be written (the Trash then keeps the system's).
    bool isDeclared() const { return m_declared; }

private:
    QTemporaryDir m_tableFolder;
    bool m_declared = false;
};
