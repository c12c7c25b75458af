// The file templates of the new-file command, as the preferences edit them.
#include "preferences/PreferencesStore.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"

void PreferencesStore::storeTemplates()
{
    Settings::shared().setFileTemplates(m_fileTemplates);
    NotificationCenter::shared().post(AppNotification::fileTemplatesChanged);
}

void PreferencesStore::addTemplate()
{
    QList<FileTemplate> templates = m_fileTemplates;
    templates.append({L10n::text(QStringLiteral("template.new")), QStringLiteral("txt"), QString()});
    setFileTemplates(templates);
    setSelectedTemplateIndex(int(templates.size() - 1));
    storeTemplates();
}

void PreferencesStore::removeSelectedTemplate()
{
    const std::optional<int> index = m_selectedTemplateIndex;
    if (!index || *index < 0 || *index >= m_fileTemplates.size())
        return;
    QList<FileTemplate> templates = m_fileTemplates;
    templates.removeAt(*index);
    setFileTemplates(templates);
    setSelectedTemplateIndex(templates.isEmpty() ? std::nullopt : std::optional<int>(qMin(*index, int(templates.size() - 1))));
    storeTemplates();
}

void PreferencesStore::restoreDefaultTemplates()
{
    const QList<FileTemplate> builtIns = FileTemplate::builtIns();
    setFileTemplates(builtIns);
    setSelectedTemplateIndex(builtIns.isEmpty() ? std::nullopt : std::optional<int>(0));
    storeTemplates();
}

std::optional<QString> PreferencesStore::templateExtensionProblem(const QString &fileExtension)
{
    for (const QChar c : fileExtension) {
        if (c == QLatin1Char('/'))
            return QStringLiteral("template.extension.slash");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return QStringLiteral("template.extension.control");
    }
    return std::nullopt;
}

bool PreferencesStore::updateSelectedTemplate(const std::optional<QString> &name,
                                              const std::optional<QString> &fileExtension,
                                              const std::optional<QString> &content)
{
    const std::optional<int> index = m_selectedTemplateIndex;
    if (!index || *index < 0 || *index >= m_fileTemplates.size())
        return true;
    if (fileExtension && templateExtensionProblem(*fileExtension))
        return false;
    const FileTemplate &stored = m_fileTemplates.at(*index);
    FileTemplate updated = stored;
    if (name)
        updated.name = *name;
    if (fileExtension)
        updated.fileExtension = fileExtension->startsWith(QLatin1Char('.')) ? fileExtension->mid(1) : *fileExtension;
    if (content)
        updated.content = *content;
    if (updated == stored)
        return true;
    QList<FileTemplate> templates = m_fileTemplates;
    templates[*index] = updated;
    setFileTemplates(templates);
    storeTemplates();
    return true;
}
