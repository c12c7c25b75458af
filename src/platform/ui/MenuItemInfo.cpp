#include "platform/ui/MenuItemInfo.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {
const char *const actionNameProperty = "vellumarchAction";
const char *const tagProperty = "vellumarchTag";
} // namespace

QString MenuItemInfo::actionName(const QAction *item)
{
    return item ? item->property(actionNameProperty).toString() : QString();
}

void MenuItemInfo::setActionName(QAction *item, const QString &name)
{
    item->setProperty(actionNameProperty, name);
}

qint64 MenuItemInfo::tag(const QAction *item)
{
    return item ? item->property(tagProperty).toLongLong() : 0;
}

void MenuItemInfo::setTag(QAction *item, qint64 tag)
{
    item->setProperty(tagProperty, tag);
}

QString MenuItemInfo::keyEquivalent(const QAction *item)
{
    const QKeySequence shortcut = item ? item->shortcut() : QKeySequence();
    if (shortcut.isEmpty())
        return {};
    const Qt::Key key = shortcut[0].key();
    return QKeySequence(key).toString(QKeySequence::PortableText).toLower();
}

QMenu *MenuItemInfo::submenu(const QAction *item)
{
    return item ? item->menu<QMenu *>() : nullptr;
}

QAction *MenuItemInfo::itemWithAction(const QMenu *menu, const QString &name)
{
    if (!menu || name.isEmpty())
        return nullptr;
    for (QAction *item : menu->actions()) {
        if (actionName(item) == name)
            return item;
    }
    return nullptr;
}

QAction *MenuItemInfo::itemWithTag(const QMenu *menu, qint64 tag)
{
    if (!menu)
        return nullptr;
    for (QAction *item : menu->actions()) {
        if (MenuItemInfo::tag(item) == tag)
            return item;
    }
    return nullptr;
}

QAction *MenuItemInfo::itemTitled(const QMenu *menu, const QStringList &titles)
{
    if (!menu)
        return nullptr;
    for (QAction *item : menu->actions()) {
        if (titles.contains(titleWithoutMnemonic(item->text())))
            return item;
    }
    return nullptr;
}

QString MenuItemInfo::titleWithoutMnemonic(const QString &title)
{
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        // The form of languages whose titles have no Latin letters: the letter in brackets after
        // the title, "(&F)", goes whole, with the spaces before it.
        if (c == u'(' && i + 3 < title.size() && title.at(i + 1) == u'&' && title.at(i + 2) != u'&'
            && title.at(i + 3) == u')') {
            while (!plain.isEmpty() && plain.back().isSpace())
                plain.chop(1);
            i += 3;
            continue;
        }
        if (c == u'&') {
            // "&&" is a literal ampersand; a single one marks the next letter.
            if (i + 1 < title.size() && title.at(i + 1) == u'&') {
                plain.append(u'&');
                ++i;
            }
            continue;
        }
        plain.append(c);
    }
    return plain;
}

QList<QAction *> MenuItemInfo::allMenuItems(const QMenu *menu)
{
    QList<QAction *> items;
    if (!menu)
        return items;
    for (QAction *item : menu->actions()) {
        items.append(item);
        if (QMenu *sub = submenu(item))
            items.append(allMenuItems(sub));
    }
    return items;
}

QAction *MenuItemInfo::findInTree(const QMenu *menu, const QString &name)
{
    for (QAction *item : allMenuItems(menu)) {
        if (actionName(item) == name)
            return item;
    }
    return nullptr;
}
