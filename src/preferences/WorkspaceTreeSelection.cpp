#include "preferences/WorkspaceTreeSelection.h"

#include <QStringList>

namespace {

const QString workspacePrefix = QStringLiteral("ws:");
const QString workspaceSetPrefix = QStringLiteral("set:");
const QString workspaceInSetPrefix = QStringLiteral("setws:");
const QChar separator = QLatin1Char('|');

// Splits at the first separator that ends a non-empty part, leaving empty parts out: "a||b"
// gives "a" and "|b", "|a|b" gives "a" and "b", "a|" gives only "a".
QStringList splitOnce(const QString &text)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != separator)
            continue;
        if (i > start)
            parts.append(text.mid(start, i - start));
        start = i + 1;
        if (!parts.isEmpty())
            break;
    }
    if (start < text.size())
        parts.append(text.mid(start));
    return parts;
}

} // namespace

std::optional<WorkspaceTreeSelection> WorkspaceTreeSelection::parse(const std::optional<QString> &identifier)
{
    if (!identifier)
        return std::nullopt;
    const QString &text = *identifier;
    if (text.startsWith(workspacePrefix))
        return workspace(text.mid(workspacePrefix.size()));
    if (text.startsWith(workspaceSetPrefix))
        return workspaceSet(text.mid(workspaceSetPrefix.size()));
    if (text.startsWith(workspaceInSetPrefix)) {
        const QStringList parts = splitOnce(text.mid(workspaceInSetPrefix.size()));
        if (parts.size() != 2)
            return std::nullopt;
        return workspaceInSet(parts.at(0), parts.at(1));
    }
    return std::nullopt;
}

QString WorkspaceTreeSelection::identifier() const
{
    switch (kind) {
    case Kind::workspace:
        return workspacePrefix + id;
    case Kind::workspaceSet:
        return workspaceSetPrefix + id;
    case Kind::workspaceInSet:
        return workspaceInSetPrefix + setID + separator + workspaceID;
    }
    return {};
}

WorkspaceEditorMode WorkspaceTreeSelection::editorMode(const std::optional<WorkspaceTreeSelection> &selection)
{
    if (!selection)
        return WorkspaceEditorMode::library();
    switch (selection->kind) {
    case Kind::workspace:
        return WorkspaceEditorMode::workspace(selection->id);
    case Kind::workspaceSet:
        return WorkspaceEditorMode::workspaceSet(selection->id);
    case Kind::workspaceInSet:
        return WorkspaceEditorMode::workspaceInSet(selection->setID, selection->workspaceID);
    }
    return WorkspaceEditorMode::library();
}
