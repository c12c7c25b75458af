#pragma once

#include <QString>
#include <QUrl>

// Helpers over file URLs used wherever a location is shown or two locations are compared.
// None keeps state; all are safe on any thread.

// The name under which an entry is shown: "/" for the root, the Trash's name for the folder the
// user browses as the Trash (its "files"), else the last path component (never empty for a URL
// with a non-empty path).
QString urlDisplayName(const QUrl &url);

// The path by which two URLs are judged to be the same place: lexically standardised ("." and
// ".." resolved, symbolic links not followed), trailing slashes removed, the root stays "/".
QString normalizedURLPath(const QUrl &url);

// A short readable location: display names from the root (or from the home folder, shown as
// "~", when abbreviatingHome is set and the URL lies in it) joined by "/".
QString displayLocationPath(const QUrl &url, bool abbreviatingHome);
