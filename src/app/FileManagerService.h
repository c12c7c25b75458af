#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <functional>

class QUrl;

// The freedesktop file-manager interface (org.freedesktop.FileManager1) on the session bus:
// other programs ask it to show folders or items. It only ever reveals: the URIs go to the same
// hand-over as files from the command line. The name is taken only when nobody holds it, so the
// desktop's own file manager is never displaced.
class FileManagerService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    static constexpr const char *serviceName = "org.freedesktop.FileManager1";
    static constexpr const char *objectPath = "/org/freedesktop/FileManager1";

    // Each shows the file URLs its way; true when anything usable arrived.
    using Show = std::function<bool(const QList<QUrl> &)>;
    struct Handlers
    {
        Show showItems;      // each item selected in its folder
        Show showFolders;    // each folder opened
        Show showProperties; // the items shown as by showItems, then their Get Info windows
    };
    explicit FileManagerService(Handlers handlers, QObject *parent = nullptr);
    ~FileManagerService() override;

    // Registers the object and takes the name when it is free; false without a bus or when
    // another program holds the name.
    bool registerOnBus(const QDBusConnection &bus = QDBusConnection::sessionBus());

public slots:
    void ShowFolders(const QStringList &uris, const QString &startupId);
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    void show(const Show &how, const QStringList &uris, const QString &startupId);

    Handlers m_handlers;
    QDBusConnection m_bus{QString()};
    bool m_registered = false;
};
