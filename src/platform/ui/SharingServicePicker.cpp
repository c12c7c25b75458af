#include "platform/ui/SharingServicePicker.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QProcess>

namespace {
SharingServicePicker::Launcher &launcher()
{
    static SharingServicePicker::Launcher current;
    return current;
}
} // namespace

void SharingServicePicker::setLauncher(Launcher replacement)
{
    launcher() = std::move(replacement);
}

QStringList SharingServicePicker::emailArguments(const QList<QUrl> &urls)
{
    QStringList arguments;
    for (const QUrl &url : urls)
        arguments << QStringLiteral("--attach") << QFile::decodeName(FilePath::fromUrl(url));
    return arguments;
}

bool SharingServicePicker::sendByEmail(const QList<QUrl> &urls)
{
    const QString program = QStringLiteral("xdg-email");
    const QStringList arguments = emailArguments(urls);
    if (launcher())
        return launcher()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void SharingServicePicker::copyToClipboard(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    QStringList paths;
    for (const QUrl &url : urls)
        paths << QFile::decodeName(FilePath::fromUrl(url));
    data->setText(paths.join(QLatin1Char('\n')));
    QApplication::clipboard()->setMimeData(data);
}

QMenu *SharingServicePicker::makeMenu(const QList<QUrl> &urls, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QAction *email = menu->addAction(QIcon::fromTheme(QStringLiteral("mail-send")), L10n::text(QStringLiteral("share.email")));
    QObject::connect(email, &QAction::triggered, menu, [urls] {
        if (!sendByEmail(urls))
            QApplication::beep();
    });
    QAction *copy = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), L10n::text(QStringLiteral("share.copy")));
    QObject::connect(copy, &QAction::triggered, menu, [urls] { copyToClipboard(urls); });
    return menu;
}
