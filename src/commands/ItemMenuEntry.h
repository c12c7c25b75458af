#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <optional>

// One entry of a pane's context menu as the layout decides it, before any widget exists: what
// it says, the command it sends to the pane, its key, image, state and payload. The pane turns
// a list of them into a menu whose items all send their commands to it.
struct ItemMenuEntry
{
    enum class Kind {
        command,   // an item sending action (none: it shows disabled unless it has a submenu)
        separator,
        tagDotRow, // the row of colour dots for urls
        copyPath,  // Copy Path with its notations for urls
    };
    // An alternate replaces the command item it follows while its keys are held.
    enum class Alternate { none, option, commandOption };

    Kind kind = Kind::command;
    QString titleKey;           // localised title; with titleArguments a format
    QStringList titleArguments;
    QString title;              // a title shown as it is (action and template names), when no key
    QString action;             // the pane's command ("openSelectedItems", "cut:")
    QString key;                // key equivalent with Ctrl: a lower-case letter, " " or "\b"
    QStringList symbols;        // the first of these system symbols that exists is the image
    bool smallSymbol = false;   // the image at 13 points
    QString accessibilityKey;   // the image's description
    bool enabled = true;
    Alternate alternate = Alternate::none;
    QVariant represented;       // what the command acts on (a URL, URLs, an action id)
    std::optional<int> tag;     // a colour, template index or notation number
    bool checkable = false;
    bool checked = false;
    QString iconFileExtension;  // image: the icon of files with this extension
    QUrl iconApplication;       // image: the icon of this application
    QColor dotColor;            // image: a round dot of this colour (tag colours)
    QList<QUrl> urls;           // tag row and Copy Path
    std::optional<QList<ItemMenuEntry>> submenu;

    bool isSeparator() const { return kind == Kind::separator; }

    static ItemMenuEntry separatorEntry()
    {
        ItemMenuEntry entry;
        entry.kind = Kind::separator;
        return entry;
    }
    static ItemMenuEntry command(const QString &titleKey, const QString &action, const QString &symbol = {},
                                 const QString &key = {})
    {
        ItemMenuEntry entry;
        entry.titleKey = titleKey;
        entry.action = action;
        if (!symbol.isEmpty())
            entry.symbols = {symbol};
        entry.key = key;
        return entry;
    }
};

using ItemMenuEntries = QList<ItemMenuEntry>;
