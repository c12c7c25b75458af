#include "platform/ui/MenuKeyCarrier.h"

#include "platform/ui/MenuItemInfo.h"

#include <QAction>

namespace {
const char *const keyCarrierProperty = "vellumarchKeyCarrier";
const char *const heldBackProperty = "vellumarchKeyCarrierHeldBack";
} // namespace

QAction *MenuKeyCarrier::install(QAction *item)
{
    if (QAction *existing = of(item))
        return existing;
    auto *carrier = new QAction(item->text(), item);
    MenuItemInfo::setActionName(carrier, MenuItemInfo::actionName(item));
    item->setProperty(keyCarrierProperty, QVariant::fromValue<QObject *>(carrier));
    follow(item, carrier);
    QObject::connect(item, &QAction::changed, carrier, [item, carrier] { follow(item, carrier); });
    return carrier;
}

void MenuKeyCarrier::follow(const QAction *item, QAction *carrier)
{
    carrier->setShortcuts(item->shortcuts());
    carrier->setShortcutContext(item->shortcutContext());
    const bool heldBack = carrier->property(heldBackProperty).toBool();
    carrier->setEnabled(!heldBack && (!item->isEnabled() || !item->isVisible()));
}

MenuKeyCarrier::HeldBack::HeldBack(QAction *item)
    : m_item(item)
{
    if (QAction *carrier = of(item)) {
        carrier->setProperty(heldBackProperty, true);
        follow(item, carrier);
    }
}

MenuKeyCarrier::HeldBack::~HeldBack()
{
    if (QAction *carrier = of(m_item)) {
        carrier->setProperty(heldBackProperty, false);
        follow(m_item, carrier);
    }
}

QAction *MenuKeyCarrier::of(const QAction *item)
{
    return item ? qobject_cast<QAction *>(item->property(keyCarrierProperty).value<QObject *>()) : nullptr;
}

QAction *MenuKeyCarrier::itemOf(const QAction *carrier)
{
    auto *item = carrier ? qobject_cast<QAction *>(carrier->parent()) : nullptr;
    return item && of(item) == carrier ? item : nullptr;
}
