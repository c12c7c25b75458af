#include "commands/AutomatorProvider.h"

#include "platform/FilePath.h"

#include <QFile>
#include <QStandardPaths>
#include <dirent.h>
#include <memory>

namespace {

bool hasWorkflowExtension(const QByteArray &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && name.mid(dot + 1).toLower() == "workflow";
}

// The id keeps the path's exact bytes apart from every other path: plain text for UTF-8, the
// escaped form otherwise.
QString pathText(const QByteArray &path)
{
    return FilePath::isValidUtf8(path) ? QString::fromUtf8(path) : FilePath::comparableText(path);
}

} // namespace

QByteArray AutomatorProvider::defaultServicesFolder()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
           + "/Vellumarch/Services";
}

AutomatorProvider::AutomatorProvider(QByteArray servicesFolder) : m_folder(FilePath::standardized(servicesFolder))
{
}

ActionDefinition AutomatorProvider::definitionForWorkflow(const QByteArray &path)
{
    const QByteArray name = FilePath::lastComponent(path);
    const qsizetype dot = name.lastIndexOf('.');
    return {idPrefix + pathText(path), FilePath::displayText(dot >= 0 ? name.left(dot) : name),
            ActionSourceType::automator, FilePath::toUrl(path)};
}

QList<ActionDefinition> AutomatorProvider::availableActions() const
{
    QList<ActionDefinition> actions;
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(m_folder.constData()), &::closedir);
    if (!folder)
        return actions;
    while (const dirent *entry = ::readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || !hasWorkflowExtension(name))
            continue;
        actions.append(definitionForWorkflow(FilePath::join(m_folder, name)));
    }
    return actions;
}
