#pragma once

#include <QUrl>

// An item that an operation is still writing and that does not exist on disk yet, as a folder
// listing should show it (the listing makes an in-progress FileItem of it).
struct InFlightPlaceholder
{
    QUrl url;
    bool isDirectory = false;

    bool operator==(const InFlightPlaceholder &) const = default;
};
