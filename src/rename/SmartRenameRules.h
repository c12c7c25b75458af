#pragma once

#include <QString>

// The rules of a smart rename, applied in this order to the part of each name they change (a
// file's name before its extension, a folder's whole name): replace, add text, number. Each
// rule works only while it is enabled.
struct SmartRenameRules
{
    enum class Position { before, after };

    struct Replace
    {
        bool enabled = false;
        QString find;
        QString replacement;
        bool matchCase = false;
        bool operator==(const Replace &) const = default;
    };

    struct AddText
    {
        bool enabled = false;
        QString text;
        Position position = Position::after;
        bool operator==(const AddText &) const = default;
    };

    // The item at index i (in the given order) gets start + i, written with at least digits
    // digits (zeros in front).
    struct Number
    {
        static constexpr int maximumDigits = 10;
        bool enabled = false;
        int start = 1;
        int digits = 1;
        Position position = Position::after;
        bool operator==(const Number &) const = default;
    };

    Replace replace;
    AddText addText;
    Number number;

    bool operator==(const SmartRenameRules &) const = default;

    // The new form of the part the rules change, for the item at index.
    QString apply(const QString &part, int index) const;

    // The part of a name the rules change and the extension they keep: a folder's extension is
    // always empty, and so is a file's without a dot past its first character or ending in one.
    struct NameParts
    {
        QString stem;
        QString extension; // with its dot
    };
    static NameParts split(const QString &name, bool isDirectory);
};
