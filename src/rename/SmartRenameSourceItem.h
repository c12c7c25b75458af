#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

// One item handed to smart rename: where it is, the name it has now, its small icon and whether
// it is a folder (a folder's whole name is renamed, a file's name before its extension).
struct SmartRenameSourceItem
{
    QUrl url;
    QString originalName;
    QIcon icon;
    bool isDirectory = false;
};

using SmartRenameSourceItems = QList<SmartRenameSourceItem>;
