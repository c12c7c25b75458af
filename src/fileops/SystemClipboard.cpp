#include "fileops/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool SystemClipboard::isAvailable()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

void SystemClipboard::writeURLs(const QList<QUrl> &urls, bool cut)
{
    if (!isAvailable())
        return;
    auto *data = new QMimeData;
    data->setUrls(urls);
    if (cut) {
        QByteArray marked = "cut";
        for (const QUrl &url : urls)
            marked += '\n' + url.toEncoded();
        data->setData(QStringLiteral("x-special/gnome-copied-files"), marked);
    }
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setMimeData(data);
}

QList<QUrl> SystemClipboard::readURLs() const
{
    if (!isAvailable())
        return {};
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasUrls() ? data->urls() : QList<QUrl>{};
}
