#pragma once

#include <QString>
#include <QUrl>

// One mounted volume as the sidebar lists it.
struct VolumeInfo
{
    QString name; // the volume's name, else the last component of its root
    QUrl url;     // the volume's root folder
    bool isRemovable = false;
    bool isNetwork = false;
    bool isEjectable = false;
};
