#pragma once

#include "commands/ItemMenuEntry.h"
#include "commands/TagColorSummary.h"

#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TagQuickPickerHoverButton;
class TagQuickPickerRow;

// Turns the entries of a context menu into a menu whose items send their commands to one
// receiver (the pane): every command item, in the menu and its submenus, calls perform with
// itself, as long as the receiver lives. The dot row calls dotPressed; Copy Path is made by
// addCopyPath. Alternates are marked for the menu that ends up showing them
// (MenuAlternates::adopt). Main thread.
class ItemContextMenuBuilder
{
public:
    struct Receiver
    {
        QPointer<QObject> object; // nothing is sent once it has gone
        std::function<void(QAction *item)> perform;
        std::function<void(TagQuickPickerRow *row, TagQuickPickerHoverButton *dot)> dotPressed;
        std::function<void(QMenu &menu, const QList<QUrl> &urls)> addCopyPath;
        // Images of Open With items; none: no image.
        std::function<QIcon(const QUrl &application)> applicationIcon;
    };

    static std::unique_ptr<QMenu> build(const ItemMenuEntries &entries, const TagColorSummary &tags,
                                        const Receiver &receiver);

    // Whether a checkable item showed a check mark when it was chosen.
    static bool wasShownChecked(const QAction *item);
    static constexpr const char *shownCheckedProperty = "vellumarchShownChecked";

    // The localised title of an entry.
    static QString title(const ItemMenuEntry &entry);
    // The image of an entry: its first existing symbol, a file type's or an application's icon.
    static QIcon icon(const ItemMenuEntry &entry, const Receiver &receiver);
    // The icon of files with an extension in the desktop's theme.
    static QIcon fileTypeIcon(const QString &extension);

private:
    static void fill(QMenu &menu, const ItemMenuEntries &entries, const TagColorSummary &tags, const Receiver &receiver);
};
