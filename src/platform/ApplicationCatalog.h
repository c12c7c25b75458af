#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The installed applications and the files they open, after the freedesktop desktop-entry and
// MIME-apps standards. An application is named by the file URL of its desktop entry, so it
// can travel in a menu item and be compared as a URL. Main thread only (the answers come from
// GIO's cached tables; a file without a known name suffix is typed by its first bytes).
class ApplicationCatalog
{
public:
    virtual ~ApplicationCatalog() = default;

    // The catalog of this system (GIO).
    static ApplicationCatalog &system();

    // The applications that open files of the MIME type, recommended ones first.
    virtual QList<QUrl> applicationsForType(const QString &mimeType) const = 0;
    virtual std::optional<QUrl> defaultApplicationForType(const QString &mimeType) const = 0;
    // Every application meant to be shown to people.
    virtual QList<QUrl> allApplications() const = 0;
    // The application's name as menus show it; the entry's file name when it cannot be read.
    virtual QString displayName(const QUrl &application) const = 0;
    virtual QIcon icon(const QUrl &application) const = 0;
    // Hands the files to the application; false when it could not be started.
    virtual bool openURLs(const QList<QUrl> &urls, const QUrl &application) const = 0;

    // The MIME type a file is opened as: a folder is "inode/directory".
    static QString mimeTypeOf(const QUrl &url);
    // The applications that open every one of urls, in the order given for the first one; the
    // question is asked once per distinct type.
    QList<QUrl> applicationsForURLs(const QList<QUrl> &urls) const;
    std::optional<QUrl> defaultApplicationForURL(const QUrl &url) const;
};
