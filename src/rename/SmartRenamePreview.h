#pragma once

#include "rename/SmartRenamePreviewResult.h"
#include "rename/SmartRenameRules.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

// Works out what smart rename would do with its items under given rules: the new names, the
// changed span of each, and the conflicts that forbid the rename. A name that is not valid UTF-8
// is never changed (no rule can be typed for bytes that have no text). The items are prepared
// once; each edit of the rules costs one pass that finds the new names and their conflicts, and
// the full records (texts, URLs, marked-up names) are made only for the rows asked for.
class SmartRenamePreview
{
public:
    // The entry names of each folder (both as the file system's bytes), keyed by folder path. A
    // folder missing here is not listed yet: no entry of it is known to conflict.
    using FolderEntries = QHash<QByteArray, QSet<QByteArray>>;

    static constexpr qsizetype maximumNameBytes = 255;

    // The new names under one set of rules.
    struct Outcome
    {
        QList<QByteArray> targetNames; // per item, as bytes
        QList<bool> changes;           // per item: the name changes
        QList<std::optional<SmartRenameConflict>> conflicts;
        qsizetype changedCount = 0;
        qsizetype conflictCount = 0;
    };

    explicit SmartRenamePreview(const SmartRenameSourceItems &items);

    const SmartRenameSourceItems &items() const { return m_items; }
    qsizetype count() const { return m_items.size(); }
    // The folders the items are in, each once, in the order first met.
    const QList<QByteArray> &folders() const { return m_folders; }
    // Whether the item's name is text at all; when it is not, no rule changes it.
    bool isNameText(qsizetype index) const { return m_prepared.at(index).isText; }

    Outcome evaluate(const SmartRenameRules &rules, const FolderEntries &entries) const;
    // The outcome of rules that change nothing.
    Outcome unchangedOutcome() const;
    // The record of one item under an outcome of this preview.
    SmartRenamePreviewResult result(const Outcome &outcome, qsizetype index) const;
    // The item's new name marked up as in its record, without making the rest of the record.
    QString attributedTargetName(const Outcome &outcome, qsizetype index) const;
    // The records of every item.
    SmartRenamePreviewResults results(const Outcome &outcome) const;
    SmartRenamePreviewResults compute(const SmartRenameRules &rules, const FolderEntries &entries) const
    {
        return results(evaluate(rules, entries));
    }

    // The new name as rich text with the span that differs from the original marked as
    // <span class="changed">.
    static QString attributedName(const QString &original, const QString &target);

    // Whether a name can be given to a file at all: not empty, ".", "..", no "/" or NUL, at most
    // 255 bytes.
    static bool isUsableName(const QByteArray &name);

private:
    struct PreparedItem
    {
        int folderIndex = 0;
        QByteArray name;
        bool isText = false; // the name is valid UTF-8, so rules can change it
        QString text;        // the name as text (when isText)
        SmartRenameRules::NameParts parts;
    };

    SmartRenameSourceItems m_items;
    QList<PreparedItem> m_prepared;
    QList<QByteArray> m_folders;
    // The names the items have now, per folder index.
    QList<QSet<QByteArray>> m_selectedNames;
};
