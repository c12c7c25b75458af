#pragma once

#include <QByteArray>
#include <QUrl>

// The file system's root. Code that walks from a folder up through its parents (the path bar,
// the pane header's folder menu, the window's title path menu) stops when it reaches it.
// Made once on first use and never changed.
const QUrl &fileSystemRootURL();
// Its path, as the byte paths of FilePath spell it.
const QByteArray &fileSystemRootPath();
