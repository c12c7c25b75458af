#include "app/DevelopmentSupport.h"

#include "app/SidebarSupportButton.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The project's support page; a reserved name until the project publishes its page, which is
// why pagePublished starts false.
const char *const supportBase = "https://support.vellumarch.example/";
const char *const supportPage = "/support/#thanks";

void showFailure()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("support.openFailed.title")));
    box.setInformativeText(L10n::text(QStringLiteral("support.openFailed.message")));
    box.addButton(L10n::text(QStringLiteral("common.ok")), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

DevelopmentSupport &DevelopmentSupport::shared()
{
    static DevelopmentSupport support;
    return support;
}

DevelopmentSupport::DevelopmentSupport()
{
    reset();
}

void DevelopmentSupport::reset()
{
    openURL = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    presentFailure = showFailure;
}

QUrl DevelopmentSupport::supportURL(const QString &language)
{
    const QString segment = language == QLatin1String("ja") ? QStringLiteral("ja") : QStringLiteral("en");
    return QUrl(QString::fromLatin1(supportBase) + segment + QString::fromLatin1(supportPage), QUrl::StrictMode);
}

bool DevelopmentSupport::isOffered() const
{
    return m_pagePublished && Settings::shared().showDevelopmentSupport();
}

void DevelopmentSupport::open()
{
    if (!isOffered())
        return;
    if (!openURL(supportURL(L10n::language())))
        presentFailure();
}

QAbstractButton *DevelopmentSupport::makeButton(bool forSidebar, QWidget *parent)
{
    const QString title = L10n::text(QStringLiteral("support.title"));
    QAbstractButton *button = forSidebar ? static_cast<QAbstractButton *>(new SidebarSupportButton(title, parent))
                                         : new QPushButton(title, parent);
    QFont font = button->font();
    font.setPointSizeF(11);
    button->setFont(font);
    button->setIcon(SymbolIcon::named(QStringLiteral("heart")));
    button->setToolTip(L10n::text(QStringLiteral("support.openBrowser")));
    button->setAccessibleName(L10n::text(QStringLiteral("support.openBrowser")));
    button->setObjectName(QStringLiteral("developmentSupport"));
    connect(button, &QAbstractButton::clicked, this, &DevelopmentSupport::open);
    return button;
}
