#include "rename/SmartRenamePreview.h"

#include "platform/FilePath.h"

SmartRenamePreview::SmartRenamePreview(const SmartRenameSourceItems &items) : m_items(items)
{
    QHash<QByteArray, int> folderIndexes;
    m_prepared.reserve(items.size());
    for (const SmartRenameSourceItem &item : items) {
        const QByteArray path = FilePath::fromUrl(item.url);
        const QByteArray folder = FilePath::parent(path);
        auto found = folderIndexes.constFind(folder);
        if (found == folderIndexes.constEnd()) {
            found = folderIndexes.insert(folder, int(m_folders.size()));
            m_folders.append(folder);
            m_selectedNames.append(QSet<QByteArray>());
        }
        PreparedItem prepared{*found, FilePath::lastComponent(path), false, {}, {}};
        prepared.isText = FilePath::isValidUtf8(prepared.name);
        if (prepared.isText) {
            prepared.text = QString::fromUtf8(prepared.name);
            prepared.parts = SmartRenameRules::split(prepared.text, item.isDirectory);
        }
        m_selectedNames[prepared.folderIndex].insert(prepared.name);
        m_prepared.append(std::move(prepared));
    }
}

bool SmartRenamePreview::isUsableName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0') &&
           name.size() <= maximumNameBytes;
}

QString SmartRenamePreview::attributedName(const QString &original, const QString &target)
{
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(original.size(), target.size());
    while (prefix < shorter && original.at(prefix) == target.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           original.at(original.size() - 1 - suffix) == target.at(target.size() - 1 - suffix))
        ++suffix;
    // Never split a surrogate pair at the span's edges.
    if (prefix > 0 && target.at(prefix - 1).isHighSurrogate())
        --prefix;
    if (suffix > 0 && target.at(target.size() - suffix).isLowSurrogate())
        --suffix;
    const QString changed = target.mid(prefix, target.size() - prefix - suffix);
    if (changed.isEmpty())
        return target.toHtmlEscaped();
    return target.left(prefix).toHtmlEscaped() + QStringLiteral("<span class=\"changed\">") +
           changed.toHtmlEscaped() + QStringLiteral("</span>") + target.right(suffix).toHtmlEscaped();
}

SmartRenamePreview::Outcome SmartRenamePreview::unchangedOutcome() const
{
    Outcome outcome;
    outcome.targetNames.reserve(m_prepared.size());
    for (const PreparedItem &item : m_prepared)
        outcome.targetNames.append(item.name);
    outcome.changes.fill(false, m_prepared.size());
    outcome.conflicts.fill(std::nullopt, m_prepared.size());
    return outcome;
}

SmartRenamePreview::Outcome SmartRenamePreview::evaluate(const SmartRenameRules &rules,
                                                         const FolderEntries &entries) const
{
    if (!rules.replace.enabled && !rules.addText.enabled && !rules.number.enabled)
        return unchangedOutcome();
    const qsizetype count = m_prepared.size();
    Outcome outcome;
    outcome.targetNames.reserve(count);
    outcome.changes.reserve(count);
    outcome.conflicts.reserve(count);
    QList<QHash<QByteArray, int>> targetCounts(m_folders.size());
    for (qsizetype folder = 0; folder < m_folders.size(); ++folder)
        targetCounts[folder].reserve(m_selectedNames.at(folder).size());
    for (qsizetype i = 0; i < count; ++i) {
        const PreparedItem &item = m_prepared.at(i);
        QByteArray target = item.isText ? (rules.apply(item.parts.stem, int(i)) + item.parts.extension).toUtf8()
                                        : item.name;
        targetCounts[item.folderIndex][target] += 1;
        const bool changes = target != item.name;
        outcome.changedCount += changes ? 1 : 0;
        outcome.changes.append(changes);
        outcome.targetNames.append(std::move(target));
    }

    QList<const QSet<QByteArray> *> folderEntries;
    for (const QByteArray &folder : m_folders) {
        const auto found = entries.constFind(folder);
        folderEntries.append(found == entries.constEnd() ? nullptr : &*found);
    }
    for (qsizetype i = 0; i < count; ++i) {
        std::optional<SmartRenameConflict> conflict;
        if (outcome.changes.at(i)) {
            const PreparedItem &item = m_prepared.at(i);
            const QByteArray &target = outcome.targetNames.at(i);
            const QSet<QByteArray> *listed = folderEntries.at(item.folderIndex);
            if (!isUsableName(target))
                conflict = SmartRenameConflict::invalidName;
            else if (m_selectedNames.at(item.folderIndex).contains(target))
                conflict = SmartRenameConflict::selectedItemName;
            else if (targetCounts.at(item.folderIndex).value(target) > 1)
                conflict = SmartRenameConflict::duplicateTarget;
            else if (listed && listed->contains(target))
                conflict = SmartRenameConflict::existingItem;
        }
        outcome.conflictCount += conflict ? 1 : 0;
        outcome.conflicts.append(conflict);
    }
    return outcome;
}

SmartRenamePreviewResult SmartRenamePreview::result(const Outcome &outcome, qsizetype index) const
{
    const PreparedItem &item = m_prepared.at(index);
    SmartRenamePreviewResult result;
    result.source = m_items.at(index);
    result.hasChanges = outcome.changes.at(index);
    result.conflict = outcome.conflicts.at(index);
    result.attributedTargetName = attributedTargetName(outcome, index);
    if (!result.hasChanges) {
        result.targetName = result.source.originalName;
        result.targetURL = result.source.url;
        return result;
    }
    const QByteArray &target = outcome.targetNames.at(index);
    result.targetName = QString::fromUtf8(target);
    result.targetURL = FilePath::toUrl(FilePath::join(m_folders.at(item.folderIndex), target));
    return result;
}

QString SmartRenamePreview::attributedTargetName(const Outcome &outcome, qsizetype index) const
{
    const PreparedItem &item = m_prepared.at(index);
    if (!outcome.changes.at(index))
        return FilePath::displayText(item.name).toHtmlEscaped();
    return attributedName(item.text, QString::fromUtf8(outcome.targetNames.at(index)));
}

SmartRenamePreviewResults SmartRenamePreview::results(const Outcome &outcome) const
{
    SmartRenamePreviewResults all;
    all.reserve(m_prepared.size());
    for (qsizetype i = 0; i < m_prepared.size(); ++i)
        all.append(result(outcome, i));
    return all;
}
