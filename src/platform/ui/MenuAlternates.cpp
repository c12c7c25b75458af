#include "platform/ui/MenuAlternates.h"

#include "platform/ui/MenuItemInfo.h"
#include "platform/ui/MenuKeyCarrier.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {
const char *const primaryProperty = "vellumarchAlternateOf";
const char *const alternateProperty = "vellumarchAlternate";
const char *const modifiersProperty = "vellumarchAlternateModifiers";

constexpr Qt::KeyboardModifiers relevantModifiers = Qt::AltModifier | Qt::ControlModifier;
} // namespace

MenuAlternates::MenuAlternates(QMenu *menu)
    : QObject(menu)
    , m_menu(menu)
{
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, [this] { apply(QGuiApplication::queryKeyboardModifiers()); });
}

MenuAlternates *MenuAlternates::of(QMenu *menu)
{
    if (auto *existing = menu->findChild<MenuAlternates *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MenuAlternates(menu);
}

void MenuAlternates::mark(QAction *primary, QAction *alternate, Qt::KeyboardModifiers modifiers)
{
    alternate->setProperty(primaryProperty, QVariant::fromValue<QObject *>(primary));
    alternate->setProperty(modifiersProperty, int(modifiers & relevantModifiers));
    // A primary may have several alternates (Alt and Ctrl+Alt); it names the first.
    if (!alternateOf(primary))
        primary->setProperty(alternateProperty, QVariant::fromValue<QObject *>(alternate));
}

void MenuAlternates::install(QMenu *menu, QAction *primary, QAction *alternate, Qt::KeyboardModifiers modifiers)
{
    mark(primary, alternate, modifiers);
    MenuKeyCarrier::install(alternate);
    of(menu)->addPair(primary, alternate);
}

void MenuAlternates::adopt(QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        QAction *primary = primaryOf(item);
        if (primary && items.contains(primary))
            of(menu)->addPair(primary, item);
    }
}

void MenuAlternates::addPair(QAction *primary, QAction *alternate)
{
    // A menu filled afresh at every opening drops the pairs of its former items.
    m_pairs.removeIf([](const auto &pair) { return !pair.first || !pair.second; });
    m_pairs.append(qMakePair(QPointer<QAction>(primary), QPointer<QAction>(alternate)));
    apply(Qt::NoModifier);
}

QAction *MenuAlternates::primaryOf(const QAction *alternate)
{
    return alternate ? qobject_cast<QAction *>(alternate->property(primaryProperty).value<QObject *>()) : nullptr;
}

QAction *MenuAlternates::alternateOf(const QAction *primary)
{
    return primary ? qobject_cast<QAction *>(primary->property(alternateProperty).value<QObject *>()) : nullptr;
}

Qt::KeyboardModifiers MenuAlternates::modifiersOf(const QAction *alternate)
{
    return alternate ? Qt::KeyboardModifiers(alternate->property(modifiersProperty).toInt()) : Qt::NoModifier;
}

QAction *MenuAlternates::shortcutCarrier(const QAction *alternate)
{
    return isAlternate(alternate) ? MenuKeyCarrier::of(alternate) : nullptr;
}

void MenuAlternates::showAlternates(QMenu *menu, bool altHeld)
{
    showAlternatesFor(menu, altHeld ? Qt::AltModifier : Qt::NoModifier);
}

void MenuAlternates::showAlternatesFor(QMenu *menu, Qt::KeyboardModifiers held)
{
    if (auto *helper = menu->findChild<MenuAlternates *>(QString(), Qt::FindDirectChildrenOnly))
        helper->apply(held);
}

void MenuAlternates::apply(Qt::KeyboardModifiers held)
{
    held &= relevantModifiers;
    QList<QAction *> shownInstead;
    for (const auto &[primary, alternate] : std::as_const(m_pairs)) {
        if (!primary || !alternate)
            continue;
        const bool matches = held != Qt::NoModifier && modifiersOf(alternate) == held;
        alternate->setVisible(matches);
        if (matches)
            shownInstead.append(primary);
    }
    for (const auto &[primary, alternate] : std::as_const(m_pairs)) {
        if (primary && alternate)
            primary->setVisible(!shownInstead.contains(primary));
    }
}

bool MenuAlternates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_menu)
        return false;
    switch (event->type()) {
    case QEvent::Hide:
        apply(Qt::NoModifier);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Alt && key->key() != Qt::Key_Control)
            break;
        // The event's own key may or may not be counted among its modifiers: count it as the
        // press or release says.
        const Qt::KeyboardModifier own = key->key() == Qt::Key_Alt ? Qt::AltModifier : Qt::ControlModifier;
        Qt::KeyboardModifiers held = key->modifiers();
        held.setFlag(own, event->type() == QEvent::KeyPress);
        apply(held);
        // The menu itself would take Alt as the end of menu navigation.
        return key->key() == Qt::Key_Alt;
    }
    default:
        break;
    }
    return false;
}
