#pragma once

#include "fileops/ClipboardAccess.h"

// The desktop clipboard (QClipboard): text/uri-list, plus x-special/gnome-copied-files for a
// cut so that other file managers see the items as cut. Needs a QGuiApplication.
class SystemClipboard final : public ClipboardAccess
{
public:
    void writeURLs(const QList<QUrl> &urls, bool cut) override;
    QList<QUrl> readURLs() const override;

    static bool isAvailable();
};
