#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// One staged item chosen to go back where it came from.
struct PutBackItem
{
    QUrl sourceURL;      // the staged item, as the caller named it
    QUrl destinationURL; // where it was before it was staged (its recorded origin)
    QString fileName;    // the key of its entry: the staged item's name
    QString originalPath;

    bool operator==(const PutBackItem &) const = default;
};

// One item that a put back moved: what its undo needs to take it back into the drop zone.
struct PutBackMove
{
    QUrl currentURL; // where the put back placed it (a numbered name after "keep both")
    QUrl stagedURL;  // where it lay in the drop zone
    QString fileName;
    QString originalPath;

    bool operator==(const PutBackMove &) const = default;
};
