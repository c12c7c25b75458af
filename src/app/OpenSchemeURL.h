#pragma once

#include <QList>
#include <QUrl>

// The application's own URL scheme, "vellumarch://open?path=…". It only ever names items to
// reveal. Empty unless the host is "open" (any case): the file URLs of the non-empty "path"
// values, in order; with none, the file URLs among the "fileURL" values. Query values are
// percent-decoded as bytes, so any name Linux allows arrives unchanged; nothing is expanded or
// checked on disk here.
QList<QUrl> parseOpenSchemeURL(const QUrl &url);

// Whether url is of the own scheme (compared without case).
bool isOpenSchemeURL(const QUrl &url);
