#include "pane/ItemContextMenuBuilder.h"

#include "pane/TagQuickPickerRow.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"
#include "platform/ui/MenuAlternates.h"
#include "platform/ui/MenuItemInfo.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeDatabase>

namespace {

QKeySequence shortcutFor(const ItemMenuEntry &entry)
{
    if (entry.key.isEmpty())
        return {};
    QKeyCombination modifiers = entry.alternate == ItemMenuEntry::Alternate::none
                                    ? QKeyCombination(Qt::ControlModifier, Qt::Key_unknown)
                                    : QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_unknown);
    Qt::Key key = Qt::Key_unknown;
    if (entry.key == QLatin1String(" "))
        key = Qt::Key_Space;
    else if (entry.key == QLatin1String("\b"))
        key = Qt::Key_Backspace;
    else
        key = Qt::Key(QKeySequence::fromString(entry.key.toUpper())[0].key());
    return QKeySequence(QKeyCombination(modifiers.keyboardModifiers(), key));
}

Qt::KeyboardModifiers alternateModifiers(ItemMenuEntry::Alternate alternate)
{
    return alternate == ItemMenuEntry::Alternate::commandOption ? Qt::ControlModifier | Qt::AltModifier
                                                                : Qt::KeyboardModifiers(Qt::AltModifier);
}

} // namespace

bool ItemContextMenuBuilder::wasShownChecked(const QAction *item)
{
    const QVariant shown = item->property(shownCheckedProperty);
    return shown.isValid() ? shown.toBool() : item->isChecked();
}

QString ItemContextMenuBuilder::title(const ItemMenuEntry &entry)
{
    if (entry.titleKey.isEmpty())
        return entry.title;
    return entry.titleArguments.isEmpty() ? L10n::text(entry.titleKey) : L10n::format(entry.titleKey, entry.titleArguments);
}

QIcon ItemContextMenuBuilder::fileTypeIcon(const QString &extension)
{
    static QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
}

QIcon ItemContextMenuBuilder::icon(const ItemMenuEntry &entry, const Receiver &receiver)
{
    for (const QString &symbol : entry.symbols) {
        const QIcon found = SymbolIcon::named(symbol);
        if (!found.isNull())
            return found;
    }
    if (entry.dotColor.isValid())
        return QIcon(QPixmap::fromImage(TagDotImage::submenuDot(12, entry.dotColor, qApp->devicePixelRatio())));
    if (!entry.iconFileExtension.isEmpty())
        return fileTypeIcon(entry.iconFileExtension);
    if (!entry.iconApplication.isEmpty() && receiver.applicationIcon)
        return receiver.applicationIcon(entry.iconApplication);
    return {};
}

std::unique_ptr<QMenu> ItemContextMenuBuilder::build(const ItemMenuEntries &entries, const TagColorSummary &tags,
                                                     const Receiver &receiver)
{
    auto menu = std::make_unique<QMenu>();
    fill(*menu, entries, tags, receiver);
    MenuAlternates::adopt(menu.get());
    return menu;
}

void ItemContextMenuBuilder::fill(QMenu &menu, const ItemMenuEntries &entries, const TagColorSummary &tags,
                                  const Receiver &receiver)
{
    QAction *primary = nullptr;
    for (const ItemMenuEntry &entry : entries) {
        switch (entry.kind) {
        case ItemMenuEntry::Kind::separator:
            menu.addSeparator();
            continue;
        case ItemMenuEntry::Kind::copyPath:
            if (receiver.addCopyPath)
                receiver.addCopyPath(menu, entry.urls);
            continue;
        case ItemMenuEntry::Kind::tagDotRow: {
            auto *row = new TagQuickPickerRow(entry.urls, tags, &menu);
            QPointer<QObject> target = receiver.object;
            const auto pressed = receiver.dotPressed;
            row->dotPressed = [target, pressed](TagQuickPickerRow *source, TagQuickPickerHoverButton *dot) {
                if (target && pressed)
                    pressed(source, dot);
            };
            menu.addAction(row);
            continue;
        }
        case ItemMenuEntry::Kind::command:
            break;
        }

        QAction *item = nullptr;
        if (entry.submenu) {
            QMenu *submenu = new QMenu(title(entry), &menu);
            fill(*submenu, *entry.submenu, tags, receiver);
            item = submenu->menuAction();
            menu.addAction(item);
        } else {
            item = menu.addAction(title(entry));
        }
        item->setIcon(icon(entry, receiver));
        item->setIconVisibleInMenu(!item->icon().isNull());
        item->setObjectName(entry.titleKey.isEmpty() ? entry.action : entry.titleKey);
        MenuItemInfo::setActionName(item, entry.action);
        if (entry.tag)
            MenuItemInfo::setTag(item, *entry.tag);
        item->setData(entry.represented);
        item->setCheckable(entry.checkable);
        item->setChecked(entry.checked);
        // A click flips a checkable item before it acts; the command wants the state it showed.
        if (entry.checkable)
            item->setProperty(shownCheckedProperty, entry.checked);
        // Shown for the record; they act while the menu is open, and never once it has closed.
        item->setShortcut(shortcutFor(entry));
        item->setShortcutContext(Qt::WidgetShortcut);
        if (!entry.accessibilityKey.isEmpty())
            item->setStatusTip(L10n::text(entry.accessibilityKey));
        item->setEnabled(entry.enabled && (!entry.action.isEmpty() || entry.submenu));
        if (!entry.action.isEmpty() && !entry.submenu) {
            QPointer<QObject> target = receiver.object;
            const auto perform = receiver.perform;
            QObject::connect(item, &QAction::triggered, item, [target, perform, item] {
                if (target && perform)
                    perform(item);
            });
        }
        if (entry.alternate != ItemMenuEntry::Alternate::none && primary)
            MenuAlternates::mark(primary, item, alternateModifiers(entry.alternate));
        else
            primary = item;
    }
}
