#include "app/AboutWindowController.h"

#include "app/DevelopmentSupport.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/SymbolIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel *wrappingLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedWidth(320);
    return label;
}

} // namespace

QString AboutWindowController::applicationName(const BuildInfo &info)
{
    if (!info.displayName.isEmpty())
        return info.displayName;
    if (!info.name.isEmpty())
        return info.name;
    return QStringLiteral("Vellumarch");
}

AboutWindowController::AboutWindowController(const BuildInfo &info, QObject *parent)
    : QObject(parent)
    , m_window(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                      | Qt::CustomizeWindowHint))
{
    const QString name = applicationName(info);
    m_window->setObjectName(QStringLiteral("aboutWindow"));
    m_window->setWindowTitle(L10n::format(QStringLiteral("menu.aboutAppFormat"), {name}));
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);

    // The stack: 24 px from the top, 20 px in from each side; the height follows its content.
    m_stackHost = new QWidget(m_window.get());
    m_stack = new QVBoxLayout(m_stackHost);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(12);
    m_stack->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_stackHost->move(20, 24);

    auto *icon = new QLabel(m_stackHost);
    QIcon image = QApplication::windowIcon();
    if (image.isNull())
        image = SymbolIcon::named(QStringLiteral("folder.fill"));
    icon->setPixmap(image.pixmap(64, 64));
    icon->setFixedSize(64, 64);
    icon->setAccessibleName(name);
    m_stack->addWidget(icon, 0, Qt::AlignHCenter);

    QLabel *title = wrappingLabel(name, m_stackHost);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(20);
    title->setFont(bold);
    title->setObjectName(QStringLiteral("aboutName"));
    m_stack->addWidget(title, 0, Qt::AlignHCenter);

    QLabel *version = wrappingLabel(L10n::format(QStringLiteral("about.versionFormat"), {info.shortVersion, info.buildVersion}),
                                    m_stackHost);
    version->setObjectName(QStringLiteral("aboutVersion"));
    m_stack->addWidget(version, 0, Qt::AlignHCenter);

    if (!info.rightsNotice.isEmpty()) {
        QLabel *rights = wrappingLabel(info.rightsNotice, m_stackHost);
        QFont small = rights->font();
        small.setPointSizeF(11);
        rights->setFont(small);
        rights->setObjectName(QStringLiteral("aboutRights"));
        m_stack->addWidget(rights, 0, Qt::AlignHCenter);
    }

    m_supportStack = new QWidget(m_stackHost);
    m_supportStack->setObjectName(QStringLiteral("aboutSupport"));
    auto *support = new QVBoxLayout(m_supportStack);
    support->setContentsMargins(0, 0, 0, 0);
    support->setSpacing(8);
    support->addWidget(wrappingLabel(L10n::text(QStringLiteral("support.optional")), m_supportStack), 0, Qt::AlignHCenter);
    support->addWidget(DevelopmentSupport::shared().makeButton(false, m_supportStack), 0, Qt::AlignHCenter);
    m_supportStack->hide();

    updateSupportVisibility();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        m_window->move(area.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
    }
    NotificationCenter::shared().addObserver(AppNotification::developmentSupportVisibilityChanged, this,
                                             [this](const Notification &) { updateSupportVisibility(); });
}

AboutWindowController::~AboutWindowController() = default;

void AboutWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AboutWindowController::updateSupportVisibility()
{
    const bool show = DevelopmentSupport::shared().isOffered();
    const bool shown = m_stack->indexOf(m_supportStack) >= 0;
    if (show && !shown) {
        m_stack->addWidget(m_supportStack, 0, Qt::AlignHCenter);
        m_supportStack->show();
    } else if (!show && shown) {
        m_stack->removeWidget(m_supportStack);
        m_supportStack->hide();
    }
    m_stack->activate();
    const int stackHeight = m_stackHost->sizeHint().height();
    m_stackHost->resize(width - 40, stackHeight);
    // The top edge stays where it is (where the window system lets us place windows).
    const int top = m_window->geometry().top();
    m_window->setFixedSize(width, stackHeight + 48);
    if (const int moved = m_window->geometry().top() - top)
        m_window->move(m_window->pos() - QPoint(0, moved));
}
