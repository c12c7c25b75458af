#include "app/MenuAlternates.h"

#include "app/MenuItemInfo.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {
const char *const primaryProperty = "vellumarchAlternateOf";
const char *const alternateProperty = "vellumarchAlternate";
const char *const carrierProperty = "vellumarchShortcutCarrier";
} // namespace

MenuAlternates::MenuAlternates(QMenu *menu)
    : QObject(menu)
    , m_menu(menu)
{
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this,
            [this] { apply(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)); });
}

MenuAlternates *MenuAlternates::of(QMenu *menu)
{
    if (auto *existing = menu->findChild<MenuAlternates *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MenuAlternates(menu);
}

void MenuAlternates::install(QMenu *menu, QAction *primary, QAction *alternate)
{
    alternate->setProperty(primaryProperty, QVariant::fromValue<QObject *>(primary));
    primary->setProperty(alternateProperty, QVariant::fromValue<QObject *>(alternate));
    auto *carrier = new QAction(alternate->text(), alternate);
    carrier->setShortcuts(alternate->shortcuts());
    carrier->setShortcutContext(alternate->shortcutContext());
    MenuItemInfo::setActionName(carrier, MenuItemInfo::actionName(alternate));
    alternate->setProperty(carrierProperty, QVariant::fromValue<QObject *>(carrier));
    MenuAlternates *helper = of(menu);
    helper->m_pairs.append(qMakePair(QPointer<QAction>(primary), QPointer<QAction>(alternate)));
    helper->apply(false);
}

QAction *MenuAlternates::primaryOf(const QAction *alternate)
{
    return alternate ? qobject_cast<QAction *>(alternate->property(primaryProperty).value<QObject *>()) : nullptr;
}

QAction *MenuAlternates::alternateOf(const QAction *primary)
{
    return primary ? qobject_cast<QAction *>(primary->property(alternateProperty).value<QObject *>()) : nullptr;
}

QAction *MenuAlternates::shortcutCarrier(const QAction *alternate)
{
    return alternate ? qobject_cast<QAction *>(alternate->property(carrierProperty).value<QObject *>()) : nullptr;
}

void MenuAlternates::showAlternates(QMenu *menu, bool altHeld)
{
    if (auto *helper = menu->findChild<MenuAlternates *>(QString(), Qt::FindDirectChildrenOnly))
        helper->apply(altHeld);
}

void MenuAlternates::apply(bool altHeld)
{
    for (const auto &[primary, alternate] : std::as_const(m_pairs)) {
        if (!primary || !alternate)
            continue;
        primary->setVisible(!altHeld);
        alternate->setVisible(altHeld);
    }
}

bool MenuAlternates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_menu)
        return false;
    switch (event->type()) {
    case QEvent::Hide:
        apply(false);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
            apply(event->type() == QEvent::KeyPress);
            // The menu itself would take Alt as the end of menu navigation.
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
