#pragma once

#include "commands/ActionProvider.h"

#include <QByteArray>

// The workflows in the user's Services folder ($XDG_DATA_HOME/Vellumarch/Services): every direct,
// non-hidden entry whose extension is "workflow" in any letter case, a file or a folder alike.
// Listed in the folder's order; the manager sorts them. A missing or unreadable folder offers
// nothing and says nothing.
class AutomatorProvider : public ActionProvider
{
public:
    // The Services folder of the user.
    static QByteArray defaultServicesFolder();
    static inline const QString idPrefix = QStringLiteral("automator:");

    explicit AutomatorProvider(QByteArray servicesFolder = defaultServicesFolder());

    QList<ActionDefinition> availableActions() const override;
    const QByteArray &servicesFolder() const { return m_folder; }

    // The definition of the workflow at path (absolute).
    static ActionDefinition definitionForWorkflow(const QByteArray &path);

private:
    QByteArray m_folder;
};
