#include "fileops/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUuid>

namespace {

const QString markType = QStringLiteral("application/x-vellumarch-clipboard-mark");

} // namespace

bool SystemClipboard::isAvailable()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

SystemClipboard::SystemClipboard()
{
    if (!isAvailable())
        return;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &m_context, [this] {
        if (!m_writing && m_changeHandler)
            m_changeHandler();
    });
}

void SystemClipboard::setChangeHandler(std::function<void()> handler)
{
    m_changeHandler = std::move(handler);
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
    m_mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    data->setData(markType, m_mark);
    m_writing = true;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setMimeData(data);
    m_writing = false;
    if (m_changeHandler)
        m_changeHandler();
}

QList<QUrl> SystemClipboard::readURLs() const
{
    if (!isAvailable())
        return {};
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasUrls() ? data->urls() : QList<QUrl>{};
}

bool SystemClipboard::holdsOwnContents() const
{
    if (!isAvailable() || m_mark.isEmpty())
        return false;
    // While this program owns the clipboard, these are the contents it set last, which may be
    // text it copied since (a path, a field's text): only the mark tells the file list apart.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(markType) && data->data(markType) == m_mark;
}
